/*
 * Converts text by passing byte arrays to Java's own String constructor and getBytes, each with
 * the charset named. Both directions clear a pending exception and release their local references
 * before returning, so a long loop in a caller does not fill the local reference table.
 */
#include "host/jni/JniStrings.h"

#include "host/jni/JniThreadEnv.h"

namespace Quorvane::Host {

namespace {

// The name is plain ASCII, where modified and real UTF-8 agree, so NewStringUTF is exact here.
jstring Utf8Charset(JNIEnv* env) { return env->NewStringUTF("UTF-8"); }

}  // namespace

jstring JniStrings::ToJava(JNIEnv* env, const std::string& text)
{
    jclass stringClass = env->FindClass("java/lang/String");
    jmethodID make = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
    jstring charset = Utf8Charset(env);
    jstring result = nullptr;
    if (make != nullptr && bytes != nullptr && charset != nullptr)
    {
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                                reinterpret_cast<const jbyte*>(text.data()));
        result = static_cast<jstring>(env->NewObject(stringClass, make, bytes, charset));
    }
    // A constructor that throws leaves the result null; the exception must go before the caller
    // makes further JNI calls.
    JniThreadEnv::ClearException(env);
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(stringClass);
    return result;
}

std::optional<std::string> JniStrings::FromJava(JNIEnv* env, jstring text)
{
    if (text == nullptr)
    {
        return std::nullopt;
    }
    jclass stringClass = env->GetObjectClass(text);
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = Utf8Charset(env);
    // Stays empty when getBytes fails; only a null reference gives nullopt.
    std::string result;
    if (getBytes != nullptr && charset != nullptr)
    {
        auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
        if (bytes != nullptr)
        {
            jsize length = env->GetArrayLength(bytes);
            result.resize(static_cast<size_t>(length));
            env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(result.data()));
            env->DeleteLocalRef(bytes);
        }
    }
    JniThreadEnv::ClearException(env);
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return result;
}

}  // namespace Quorvane::Host
