#pragma once
// The engine's bridge to the Java side of an Android host: read a static field, call a static
// method, post work to the interface thread. The host owns its bridge and makes it current on the
// running player (its Runtime) once the player exists; the player forgets it when it goes. The
// desktop implementation records calls, a JNI one talks to a real virtual machine.

#include <functional>
#include <string>
#include <vector>

#include "engine/android/JavaValue.h"

namespace Quorvane::Engine {

class JavaBridge
{
public:
    virtual ~JavaBridge() = default;

    virtual JavaValue ReadStaticField(const std::string& className, const std::string& fieldName) = 0;
    virtual void CallStaticMethod(const std::string& className, const std::string& methodName,
                                  const std::vector<JavaValue>& arguments) = 0;
    // Runs `task` on the interface thread through `method` of `target` (an activity's
    // "runOnUiThread"); posted tasks run in posting order and nobody waits for them.
    virtual void PostToInterfaceThread(const JavaValue& target, const std::string& method,
                                       std::function<void()> task) = 0;

    static JavaBridge* Current();
    static void SetCurrent(JavaBridge* bridge);
};

}  // namespace Quorvane::Engine
