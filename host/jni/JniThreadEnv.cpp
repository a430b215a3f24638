/*
 * Looks up the calling thread's JNI environment and, when the virtual machine does not know the
 * thread, attaches it and leaves a thread-local guard behind to detach it at thread exit.
 */
#include "host/jni/JniThreadEnv.h"

namespace Quorvane::Host {

namespace {

// Detaches the thread at its end when this code attached it.
struct AttachedThread
{
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm != nullptr)
        {
            vm->DetachCurrentThread();
        }
    }
};

}  // namespace

JNIEnv* JniThreadEnv::Get(JavaVM* vm)
{
    if (vm == nullptr)
    {
        return nullptr;
    }
    void* env = nullptr;
    jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK)
    {
        return static_cast<JNIEnv*>(env);
    }
    if (state != JNI_EDETACHED)
    {
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("quorvane-module"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK)
    {
        return nullptr;
    }
    // Reached only after a successful attach: a thread that was already attached returned above,
    // so it gets no guard and is not detached.
    thread_local AttachedThread attached;
    attached.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool JniThreadEnv::ClearException(JNIEnv* env)
{
    if (env->ExceptionCheck() == JNI_FALSE)
    {
        return false;
    }
    env->ExceptionClear();
    return true;
}

}  // namespace Quorvane::Host
