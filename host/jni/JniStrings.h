#pragma once
// Text across JNI as real UTF-8. The JNI string functions speak a modified UTF-8 that writes
// characters outside the basic plane and NUL differently, so marker titles with such characters
// would not survive them; these helpers go through byte arrays and Java's UTF-8 charset instead.

#include <jni.h>

#include <optional>
#include <string>

namespace Quorvane::Host {

class JniStrings
{
public:
    // A new local reference, or null when Java could not make it.
    static jstring ToJava(JNIEnv* env, const std::string& text);
    // Nothing for a null reference.
    static std::optional<std::string> FromJava(JNIEnv* env, jstring text);
};

}  // namespace Quorvane::Host
