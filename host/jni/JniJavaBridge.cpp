/*
 * Lets engine code reach Java by name through reflection. ReadStaticField keeps the object it
 * finds as a global reference in mObjects and returns a handle holding only its key;
 * CallStaticMethod and PostToInterfaceThread later turn such handles back into objects through
 * FindObject. Classes are loaded through the class loader captured in the constructor. Java
 * exceptions are cleared after the calls that may raise them, so failures come back as null or
 * false, or end in a log line.
 */
#include "host/jni/JniJavaBridge.h"

#include <cstdarg>
#include <cstdint>
#include <memory>

#include "engine/runtime/Log.h"
#include "host/jni/JniStrings.h"
#include "host/jni/JniThreadEnv.h"

namespace Quorvane::Host {

namespace {

// The flag that tells static methods apart in the result of getModifiers.
constexpr jint kStaticModifier = 0x0008;

// Deletes a local reference when it goes, so loops over reflection results stay within the
// local reference table however many methods a class has.
class LocalRef
{
public:
    // Takes over the reference, which may be null. Both the JNIEnv and a local reference belong to
    // one thread, so the object must not leave it.
    LocalRef(JNIEnv* env, jobject object) : mEnv(env), mObject(object) {}
    ~LocalRef()
    {
        if (mObject != nullptr)
        {
            mEnv->DeleteLocalRef(mObject);
        }
    }
    // A copy would delete the same reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject Get() const { return mObject; }

private:
    JNIEnv* mEnv;
    jobject mObject;
};

// Calls an instance method by name and returns a local reference that the caller must release.
// Null can mean a missing method, a thrown exception or a Java null; callers cannot tell these
// apart. The variadic arguments must agree with the signature, as nothing checks them.
jobject CallObject(JNIEnv* env, jobject target, const char* method, const char* signature, ...)
{
    LocalRef type(env, env->GetObjectClass(target));
    jmethodID id = env->GetMethodID(static_cast<jclass>(type.Get()), method, signature);
    if (id == nullptr)
    {
        JniThreadEnv::ClearException(env);
        return nullptr;
    }
    va_list arguments;
    va_start(arguments, signature);
    jobject result = env->CallObjectMethodV(target, id, arguments);
    va_end(arguments);
    if (JniThreadEnv::ClearException(env))
    {
        return nullptr;
    }
    return result;
}

// Gives 0 when the method is missing or throws. For getModifiers that means no static bit, so
// FindStaticMethod passes over the method.
jint CallInt(JNIEnv* env, jobject target, const char* method)
{
    LocalRef type(env, env->GetObjectClass(target));
    jmethodID id = env->GetMethodID(static_cast<jclass>(type.Get()), method, "()I");
    jint result = id != nullptr ? env->CallIntMethod(target, id) : 0;
    JniThreadEnv::ClearException(env);
    return result;
}

// The argument is handed over even for a signature without parameters, such as isPrimitive; JNI
// reads only as many as the signature names.
bool CallBoolean(JNIEnv* env, jobject target, const char* method, const char* signature, jobject argument)
{
    LocalRef type(env, env->GetObjectClass(target));
    jmethodID id = env->GetMethodID(static_cast<jclass>(type.Get()), method, signature);
    bool result = id != nullptr && env->CallBooleanMethod(target, id, argument) == JNI_TRUE;
    // ClearException stands first so that it runs even when the result is false; the other way
    // round, a pending exception could be left behind.
    return !JniThreadEnv::ClearException(env) && result;
}

// Whether a parameter of type `parameter` takes `argument` (null fits any reference type).
bool Accepts(JNIEnv* env, jobject parameter, jobject argument)
{
    if (argument == nullptr)
    {
        // A null has no class to test, so only the parameter's kind decides: String takes it, int
        // does not.
        return !CallBoolean(env, parameter, "isPrimitive", "()Z", nullptr);
    }
    // Class.isInstance is false for primitive types, so a method with an int parameter is not
    // matched even by a boxed Integer.
    return CallBoolean(env, parameter, "isInstance", "(Ljava/lang/Object;)Z", argument);
}

}  // namespace

JniJavaBridge::JniJavaBridge(JavaVM* vm, JNIEnv* env, jclass appClass) : mVm(vm)
{
    LocalRef loader(env, CallObject(env, appClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
    if (loader.Get() != nullptr)
    {
        // Local references end when the native call returns, so what the bridge keeps must be made
        // global.
        mClassLoader = env->NewGlobalRef(loader.Get());
    }
    LocalRef task(env, LoadClass(env, "quorvane.engine.jni.NativeTask"));
    if (task.Get() == nullptr)
    {
        Engine::Log::Error("[JniJavaBridge] The class quorvane.engine.jni.NativeTask is missing");
        return;
    }
    mNativeTaskMake = env->GetMethodID(static_cast<jclass>(task.Get()), "<init>", "(J)V");
    if (mNativeTaskMake == nullptr)
    {
        JniThreadEnv::ClearException(env);
        return;
    }
    // Stored only once the constructor id is known, so a class without the (long) constructor is
    // not kept. The global reference also keeps the class loaded, which the method id depends on.
    mNativeTaskClass = static_cast<jclass>(env->NewGlobalRef(task.Get()));
}

JniJavaBridge::~JniJavaBridge()
{
    JNIEnv* env = JniThreadEnv::Get(mVm);
    if (env == nullptr)
    {
        return;
    }
    // Each entry owns one global reference, which the garbage collector would otherwise honour
    // until the process ends.
    for (auto& [name, object] : mObjects)
    {
        env->DeleteGlobalRef(object);
    }
    if (mNativeTaskClass != nullptr)
    {
        env->DeleteGlobalRef(mNativeTaskClass);
    }
    if (mClassLoader != nullptr)
    {
        env->DeleteGlobalRef(mClassLoader);
    }
}

// Goes through Class.forName with the kept loader, because FindClass on a thread attached from
// native code searches the system loader, which does not know the app's classes. Names are dotted,
// unlike the slashed ones FindClass takes. Returns a local reference the caller must release, or
// null with the exception cleared.
jclass JniJavaBridge::LoadClass(JNIEnv* env, const std::string& dottedName) const
{
    LocalRef classType(env, env->FindClass("java/lang/Class"));
    jmethodID forName =
        env->GetStaticMethodID(static_cast<jclass>(classType.Get()), "forName",
                               "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    LocalRef name(env, JniStrings::ToJava(env, dottedName));
    if (forName == nullptr || name.Get() == nullptr)
    {
        JniThreadEnv::ClearException(env);
        return nullptr;
    }
    jobject type = env->CallStaticObjectMethod(static_cast<jclass>(classType.Get()), forName, name.Get(),
                                               JNI_TRUE, mClassLoader);
    if (JniThreadEnv::ClearException(env))
    {
        return nullptr;
    }
    return static_cast<jclass>(type);
}

// Looks the field up with Class.getField, which finds public fields only, inherited ones included.
// The handle returned is the text "Class.field", so reading the same field again makes earlier
// handles for it mean the newer object.
Engine::JavaValue JniJavaBridge::ReadStaticField(const std::string& className, const std::string& fieldName)
{
    JNIEnv* env = JniThreadEnv::Get(mVm);
    if (env == nullptr)
    {
        return Engine::JavaValue::Null();
    }
    LocalRef type(env, LoadClass(env, className));
    LocalRef name(env, JniStrings::ToJava(env, fieldName));
    LocalRef field(env, type.Get() != nullptr
                            ? CallObject(env, type.Get(), "getField",
                                         "(Ljava/lang/String;)Ljava/lang/reflect/Field;", name.Get())
                            : nullptr);
    if (field.Get() == nullptr)
    {
        Engine::Log::Error("[JniJavaBridge] No static field " + className + "." + fieldName);
        return Engine::JavaValue::Null();
    }
    // Field.get ignores its target for a static field, hence the null. For an instance field it
    // throws instead, which CallObject turns into null.
    LocalRef value(env, CallObject(env, field.Get(), "get", "(Ljava/lang/Object;)Ljava/lang/Object;",
                                   static_cast<jobject>(nullptr)));
    if (value.Get() == nullptr)
    {
        return Engine::JavaValue::Null();
    }
    std::string key = className + "." + fieldName;
    std::lock_guard lock(mMutex);
    // One entry per key: on a repeated read the old global reference is released before the new
    // one takes its place.
    auto [entry, added] = mObjects.try_emplace(key, nullptr);
    if (!added)
    {
        env->DeleteGlobalRef(entry->second);
    }
    entry->second = env->NewGlobalRef(value.Get());
    return Engine::JavaValue::Object(key);
}

// The reference returned still belongs to mObjects, so callers must not delete it.
jobject JniJavaBridge::FindObject(const std::string& name)
{
    std::lock_guard lock(mMutex);
    auto found = mObjects.find(name);
    return found != mObjects.end() ? found->second : nullptr;
}

// What comes back is null or a local reference, so CallStaticMethod's local frame can free it. An
// unknown object is logged and becomes null, which then still fits any reference parameter.
jobject JniJavaBridge::ToJava(JNIEnv* env, const Engine::JavaValue& value)
{
    switch (value.kind)
    {
        case Engine::JavaValue::Kind::Null:
            return nullptr;
        case Engine::JavaValue::Kind::String:
            return JniStrings::ToJava(env, value.text);
        case Engine::JavaValue::Kind::Object:
            if (jobject object = FindObject(value.text))
            {
                // A new local reference, so that freeing it leaves the one in mObjects alone.
                return env->NewLocalRef(object);
            }
            Engine::Log::Error("[JniJavaBridge] Unknown object " + value.text + " passed as null");
            return nullptr;
    }
    return nullptr;
}

// Picks the first public static method, inherited ones included, whose name, parameter count and
// parameter types all fit. Arguments of a string and a null fit (String, Object) but not (String,
// int). With several fitting overloads, the order of getMethods decides. The caller owns the local
// reference returned.
jobject JniJavaBridge::FindStaticMethod(JNIEnv* env, jclass type, const std::string& name,
                                        const std::vector<jobject>& arguments) const
{
    LocalRef methods(env, CallObject(env, type, "getMethods", "()[Ljava/lang/reflect/Method;"));
    if (methods.Get() == nullptr)
    {
        return nullptr;
    }
    auto list = static_cast<jobjectArray>(methods.Get());
    jsize count = env->GetArrayLength(list);
    for (jsize index = 0; index < count; ++index)
    {
        // Held without a LocalRef because a match is returned to the caller; the others are
        // deleted at the end of their round.
        jobject method = env->GetObjectArrayElement(list, index);
        LocalRef methodName(env, CallObject(env, method, "getName", "()Ljava/lang/String;"));
        LocalRef parameters(env, CallObject(env, method, "getParameterTypes", "()[Ljava/lang/Class;"));
        // The order matters: the null test on parameters must come before its length is read, and
        // the loop below indexes it only when the counts agree.
        bool fits = JniStrings::FromJava(env, static_cast<jstring>(methodName.Get())) == name &&
                    (CallInt(env, method, "getModifiers") & kStaticModifier) != 0 &&
                    parameters.Get() != nullptr &&
                    env->GetArrayLength(static_cast<jobjectArray>(parameters.Get())) ==
                        static_cast<jsize>(arguments.size());
        for (size_t at = 0; fits && at < arguments.size(); ++at)
        {
            LocalRef parameter(env, env->GetObjectArrayElement(static_cast<jobjectArray>(parameters.Get()),
                                                               static_cast<jsize>(at)));
            fits = Accepts(env, parameter.Get(), arguments[at]);
        }
        if (fits)
        {
            return method;
        }
        env->DeleteLocalRef(method);
    }
    return nullptr;
}

void JniJavaBridge::CallStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::vector<Engine::JavaValue>& arguments)
{
    JNIEnv* env = JniThreadEnv::Get(mVm);
    // Opens a local frame with room for the arguments plus 16 more, so three arguments reserve 19.
    // Every exit below must pop it, which frees all local references made in between at once.
    if (env == nullptr || env->PushLocalFrame(static_cast<jint>(arguments.size()) + 16) != JNI_OK)
    {
        return;
    }
    std::vector<jobject> values;
    for (const auto& argument : arguments)
    {
        // Nulls are kept in place, so positions here match the method's parameters.
        values.push_back(ToJava(env, argument));
    }
    jclass type = LoadClass(env, className);
    jobject method = type != nullptr ? FindStaticMethod(env, type, methodName, values) : nullptr;
    if (method == nullptr)
    {
        Engine::Log::Error("[JniJavaBridge] No static method " + className + "." + methodName + " taking " +
                           std::to_string(arguments.size()) + " such arguments");
        env->PopLocalFrame(nullptr);
        return;
    }
    jclass objectType = env->FindClass("java/lang/Object");
    // Method.invoke takes its arguments as one Object array; without arguments this is an array of
    // length zero.
    jobjectArray boxed = env->NewObjectArray(static_cast<jsize>(values.size()), objectType, nullptr);
    for (size_t at = 0; boxed != nullptr && at < values.size(); ++at)
    {
        env->SetObjectArrayElement(boxed, static_cast<jsize>(at), values[at]);
    }
    // What the host's method does, throwing included, is the host's business.
    CallObject(env, method, "invoke", "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;",
               static_cast<jobject>(nullptr), boxed);
    env->PopLocalFrame(nullptr);
}

// Wraps the task in a Java NativeTask and passes it to the named method of the target object. The
// target must be an object handle that mObjects knows, as ReadStaticField returns; otherwise the
// task is dropped with an error line.
void JniJavaBridge::PostToInterfaceThread(const Engine::JavaValue& target, const std::string& method,
                                          std::function<void()> task)
{
    JNIEnv* env = JniThreadEnv::Get(mVm);
    jobject activity = target.kind == Engine::JavaValue::Kind::Object ? FindObject(target.text) : nullptr;
    if (env == nullptr || activity == nullptr || !IsReady())
    {
        Engine::Log::Error("[JniJavaBridge] No activity to post to: the call is dropped");
        return;
    }
    // The function goes on the heap because it may run after this call has returned. Until it is
    // released below, the early return still frees it.
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    LocalRef runnable(env, env->NewObject(mNativeTaskClass, mNativeTaskMake,
                                          static_cast<jlong>(reinterpret_cast<intptr_t>(owned.get()))));
    LocalRef type(env, env->GetObjectClass(activity));
    // The signature asks for a void result, so Activity.runOnUiThread fits while View.post, which
    // returns a boolean, is not found.
    jmethodID post =
        env->GetMethodID(static_cast<jclass>(type.Get()), method.c_str(), "(Ljava/lang/Runnable;)V");
    if (runnable.Get() == nullptr || post == nullptr)
    {
        JniThreadEnv::ClearException(env);
        Engine::Log::Error("[JniJavaBridge] The activity has no " + method +
                           "(Runnable): the call is dropped");
        return;
    }
    // From here the Java task owns the work and frees it when it runs.
    owned.release();
    // On the interface thread itself, runOnUiThread runs the task inside this call, so RunTask may
    // already have freed the function when it returns. That is why ownership had to be given up
    // beforehand.
    env->CallVoidMethod(activity, post, runnable.Get());
    JniThreadEnv::ClearException(env);
}

}  // namespace Quorvane::Host
