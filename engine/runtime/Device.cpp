#include "engine/runtime/Device.h"

#include <string>

#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

namespace {

int& Count()
{
    static int count = 0;
    return count;
}

}  // namespace

void Device::Vibrate(int milliseconds)
{
    ++Count();
    Log::Info("[Device] Vibrate " + std::to_string(milliseconds) + " ms");
}

int Device::GetVibrationCount() { return Count(); }

void Device::Reset() { Count() = 0; }

}  // namespace Quorvane::Engine
