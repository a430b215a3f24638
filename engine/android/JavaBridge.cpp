/*
 * Keeps the current bridge on the running Runtime, so without a Runtime there is none.
 */
#include "engine/android/JavaBridge.h"

#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

JavaBridge* JavaBridge::Current()
{
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->GetJavaBridge() : nullptr;
}

void JavaBridge::SetCurrent(JavaBridge* bridge)
{
    if (Runtime* runtime = Runtime::Current())
    {
        runtime->SetJavaBridge(bridge);
        return;
    }
    // Clearing without a Runtime stays silent, as there is nothing to clear.
    if (bridge != nullptr)
    {
        Runtime::ReportMissing("JavaBridge");
    }
}

}  // namespace Quorvane::Engine
