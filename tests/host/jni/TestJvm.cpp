/*
 * Loads the Java library at run time, looks up its creation function by name and keeps the one
 * virtual machine it makes for the whole process. Get starts the machine on first use, and Env and
 * FindClass both go through Get, so tests need no set-up call.
 */
#include "tests/host/jni/TestJvm.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "host/jni/JniThreadEnv.h"

namespace Quorvane::Testing {

namespace {

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

JavaVM* Start()
{
    void* library = ::dlopen(QUORVANE_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    auto create =
        library != nullptr ? reinterpret_cast<CreateJavaVm>(::dlsym(library, "JNI_CreateJavaVM")) : nullptr;
    if (create == nullptr)
    {
        std::fprintf(stderr, "TestJvm: cannot load %s: %s\n", QUORVANE_JVM_LIBRARY, ::dlerror());
        return nullptr;
    }
    // Owns the characters that the first option points at, so it must live until create has
    // returned.
    std::string classPath = std::string("-Djava.class.path=") + QUORVANE_JNI_CLASS_PATH;
    // -Xrs keeps the virtual machine's hands off the signals the sanitizers use.
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr},
                              {const_cast<char*>("-Xmx128m"), nullptr},
                              {const_cast<char*>("-XX:+UseSerialGC"), nullptr}};
    JavaVMInitArgs arguments{JNI_VERSION_10, static_cast<jint>(std::size(options)), options, JNI_FALSE};
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (create(&vm, &env, &arguments) != JNI_OK)
    {
        std::fprintf(stderr, "TestJvm: JNI_CreateJavaVM failed\n");
        return nullptr;
    }
    return vm;
}

}  // namespace

JavaVM* TestJvm::Get()
{
    // A local static is initialised once even when threads race here; a null from a failed start
    // is kept too, not retried.
    static JavaVM* vm = Start();
    return vm;
}

JNIEnv* TestJvm::Env() { return Host::JniThreadEnv::Get(Get()); }

jclass TestJvm::FindClass(const char* name)
{
    JNIEnv* env = Env();
    jclass type = env->FindClass(name);
    if (env->ExceptionCheck() == JNI_TRUE)
    {
        // Describe prints the pending exception, so it has to come before the clear.
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    return type;
}

}  // namespace Quorvane::Testing
