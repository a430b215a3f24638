/*
 * Counts vibration requests in the running player's DeviceState and logs them in place of driving
 * hardware. Vibrate and Reset go through Write, which reports a change made with no player
 * running.
 */
#include "engine/runtime/Device.h"

#include <string>

#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

namespace {

// The running player's count, or none (the change is reported as lost).
DeviceState* Write()
{
    if (Runtime* runtime = Runtime::Current())
    {
        return &runtime->GetDevice();
    }
    Runtime::ReportMissing("Device");
    return nullptr;
}

}  // namespace

void Device::Vibrate(int milliseconds)
{
    if (DeviceState* state = Write())
    {
        ++state->vibrations;
    }
    Log::Info("[Device] Vibrate " + std::to_string(milliseconds) + " ms");
}

// Bypasses Write, so asking without a player gives 0 and reports nothing.
int Device::GetVibrationCount()
{
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->GetDevice().vibrations : 0;
}

void Device::Reset()
{
    if (DeviceState* state = Write())
    {
        *state = DeviceState{};
    }
}

}  // namespace Quorvane::Engine
