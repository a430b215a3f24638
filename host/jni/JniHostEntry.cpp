/*
 * Native addresses travel through Java as long values and are cast back here. Attach registers the
 * two natives and then has SetPlayer store the player's address in a static Java field;
 * SendHostMessage receives a player address as its first argument. RunTask receives the address of
 * a heap function that JniJavaBridge handed to a NativeTask.
 */
#include "host/jni/JniHostEntry.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/runtime/Log.h"
#include "engine/runtime/Player.h"
#include "host/jni/JniStrings.h"
#include "host/jni/JniThreadEnv.h"

namespace Quorvane::Host {

namespace {

constexpr const char* kPlayerClass = "quorvane/engine/player/EnginePlayer";
constexpr const char* kTaskClass = "quorvane/engine/jni/NativeTask";

// A zero player, or an object or method name that yields no string, gives false; a missing
// argument is passed on as empty text. True means only that the message was handed to the player.
jboolean SendHostMessage(JNIEnv* env, jclass, jlong player, jstring objectName, jstring method,
                         jstring argument)
{
    auto* target = reinterpret_cast<Engine::Player*>(static_cast<intptr_t>(player));
    auto object = JniStrings::FromJava(env, objectName);
    auto name = JniStrings::FromJava(env, method);
    if (target == nullptr || !object || !name)
    {
        return JNI_FALSE;
    }
    target->SendHostMessage(*object, *name, JniStrings::FromJava(env, argument).value_or(""));
    return JNI_TRUE;
}

void RunTask(JNIEnv*, jclass, jlong handle)
{
    // Takes back the ownership that PostToInterfaceThread released, so the function is freed even
    // if it throws. A handle can therefore be run only once.
    std::unique_ptr<std::function<void()>> task(
        reinterpret_cast<std::function<void()>*>(static_cast<intptr_t>(handle)));
    try
    {
        (*task)();
    }
    catch (const std::exception& error)
    {
        // Nothing may unwind into the virtual machine.
        Engine::Log::Error(std::string("[JniHostEntry] A posted task failed: ") + error.what());
    }
}

bool Register(JNIEnv* env, const char* className, const JNINativeMethod& method)
{
    jclass type = env->FindClass(className);
    bool registered = type != nullptr && env->RegisterNatives(type, &method, 1) == JNI_OK;
    // A failed lookup or registration leaves a Java exception pending, and most JNI calls are not
    // allowed until it is cleared.
    JniThreadEnv::ClearException(env);
    if (type != nullptr)
    {
        env->DeleteLocalRef(type);
    }
    if (!registered)
    {
        Engine::Log::Error(std::string("[JniHostEntry] Cannot register the natives of ") + className);
    }
    return registered;
}

}  // namespace

bool JniHostEntry::Attach(JNIEnv* env, Engine::Player& player)
{
    // The signature must match SendHostMessage after its env and class parameters: one long and
    // three strings in, a boolean out.
    JNINativeMethod send{const_cast<char*>("nativeSendHostMessage"),
                         const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z"),
                         reinterpret_cast<void*>(&SendHostMessage)};
    JNINativeMethod run{const_cast<char*>("nativeRun"), const_cast<char*>("(J)V"),
                        reinterpret_cast<void*>(&RunTask)};
    // Each step runs only if the one before succeeded, so the player is published last, when both
    // natives are in place.
    return Register(env, kPlayerClass, send) && Register(env, kTaskClass, run) && SetPlayer(env, &player);
}

// Stores zero in the Java field, the value that SendHostMessage answers with false.
void JniHostEntry::Detach(JNIEnv* env) { SetPlayer(env, nullptr); }

bool JniHostEntry::SetPlayer(JNIEnv* env, Engine::Player* player)
{
    jclass type = env->FindClass(kPlayerClass);
    jfieldID field = type != nullptr ? env->GetStaticFieldID(type, "sNativePlayer", "J") : nullptr;
    if (field != nullptr)
    {
        env->SetStaticLongField(type, field, static_cast<jlong>(reinterpret_cast<intptr_t>(player)));
    }
    JniThreadEnv::ClearException(env);
    if (type != nullptr)
    {
        env->DeleteLocalRef(type);
    }
    return field != nullptr;
}

}  // namespace Quorvane::Host
