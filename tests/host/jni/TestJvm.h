#pragma once
// A Java virtual machine for the JNI tests, started once per process through the invocation API
// with the engine's and the tests' Java classes on its class path. A process can make only one.

#include <jni.h>

namespace Quorvane::Testing {

class TestJvm
{
public:
    // Null (with the reason on stderr) when the virtual machine cannot be started.
    static JavaVM* Get();
    // The calling thread's environment.
    static JNIEnv* Env();
    // A class on the test class path (slashes between packages); null with the exception printed.
    static jclass FindClass(const char* name);
};

}  // namespace Quorvane::Testing
