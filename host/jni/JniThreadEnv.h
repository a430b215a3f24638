#pragma once
// The JNI environment of the calling thread. A thread the virtual machine does not know yet is
// attached as a daemon on first use and detached when it ends, so the module's own thread and
// the threads of the engine can call into Java without the host preparing them.

#include <jni.h>

namespace Quorvane::Host {

class JniThreadEnv
{
public:
    // Null when the thread cannot be attached.
    static JNIEnv* Get(JavaVM* vm);

    // Clears a pending Java exception; true when there was one.
    static bool ClearException(JNIEnv* env);
};

}  // namespace Quorvane::Host
