#pragma once
// The Java bridge over JNI, for a module running inside a real Java virtual machine: static
// fields are read and static methods called through reflection, so a host method may declare
// its activity parameter as any type the activity has; posted work runs through the activity's
// own method (an Android activity's "runOnUiThread") as a quorvane.engine.jni.NativeTask.
//
// Objects read from static fields are kept as global references under the name
// "<class>.<field>" until the bridge goes. Classes are found through the class loader of the
// class given at construction, so lookups work on threads Java did not start.

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/android/JavaBridge.h"

namespace Quorvane::Host {

class JniJavaBridge : public Engine::JavaBridge
{
public:
    // `appClass` is any class of the host application (its class loader finds the others).
    JniJavaBridge(JavaVM* vm, JNIEnv* env, jclass appClass);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    // False when the JNI classes the bridge needs could not be found.
    bool IsReady() const { return mNativeTaskClass != nullptr; }

    Engine::JavaValue ReadStaticField(const std::string& className, const std::string& fieldName) override;
    void CallStaticMethod(const std::string& className, const std::string& methodName,
                          const std::vector<Engine::JavaValue>& arguments) override;
    void PostToInterfaceThread(const Engine::JavaValue& target, const std::string& method,
                               std::function<void()> task) override;

private:
    jclass LoadClass(JNIEnv* env, const std::string& dottedName) const;
    jobject ToJava(JNIEnv* env, const Engine::JavaValue& value);
    jobject FindStaticMethod(JNIEnv* env, jclass type, const std::string& name,
                             const std::vector<jobject>& arguments) const;
    jobject FindObject(const std::string& name);

    JavaVM* mVm = nullptr;
    jobject mClassLoader = nullptr;
    jclass mNativeTaskClass = nullptr;
    jmethodID mNativeTaskMake = nullptr;
    std::mutex mMutex;
    std::map<std::string, jobject> mObjects;
};

}  // namespace Quorvane::Host
