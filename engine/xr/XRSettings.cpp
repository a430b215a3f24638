#include "engine/xr/XRSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

XRSettings::State& XRSettings::Get()
{
    static State state;
    return state;
}

const std::string& XRSettings::LoadedDeviceName() { return Get().device; }

bool XRSettings::LoadDeviceByName(const std::string& name)
{
    if (name.empty())
    {
        Get().device.clear();
        return true;
    }
    if (!SameName(name, kCardboard))
    {
        Log::Error("[XRSettings] No headset device is named \"" + name + "\"; none is loaded");
        Get().device.clear();
        return false;
    }
    Get().device = name;
    return true;
}

bool XRSettings::IsEnabled() { return Get().enabled; }

void XRSettings::SetEnabled(bool enabled)
{
    if (enabled && Get().device.empty())
    {
        Log::Warning("[XRSettings] Headset rendering needs a loaded device; it stays off");
        Get().enabled = false;
        return;
    }
    Get().enabled = enabled;
}

Vector3 XRSettings::GetHeadPose() { return Get().headPose; }

void XRSettings::SetHeadPose(Vector3 degrees) { Get().headPose = degrees; }

void XRSettings::Reset() { Get() = State{}; }

}  // namespace Quorvane::Engine
