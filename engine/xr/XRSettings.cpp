/*
 * Keeps no headset state of its own: getters go through Read and changes through Write, which both
 * look up the current Runtime on each call. A device must be loaded before SetEnabled(true) can
 * take effect.
 */
#include "engine/xr/XRSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

namespace {

// The four-iterator std::equal also compares lengths, so a mere prefix does not match. The
// characters are taken as unsigned because std::tolower is undefined for negative values.
bool SameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

const XRState& XRSettings::Read()
{
    static const XRState defaults{};
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->GetXR() : defaults;
}

XRState& XRSettings::Write()
{
    if (Runtime* runtime = Runtime::Current())
    {
        return runtime->GetXR();
    }
    Runtime::ReportMissing("XRSettings");
    // Somewhere for the lost change to go; nothing reads it.
    static XRState discarded;
    // Cleared on each use, so a change made without a player cannot show up in the next one.
    discarded = {};
    return discarded;
}

const std::string& XRSettings::LoadedDeviceName() { return Read().device; }

bool XRSettings::LoadDeviceByName(const std::string& name)
{
    XRState& state = Write();
    if (name.empty())
    {
        // The enabled flag is left as it was; IsRendering tests the device too, so it turns false
        // at once.
        state.device.clear();
        return true;
    }
    if (!SameName(name, kCardboard))
    {
        Log::Error("[XRSettings] No headset device is named \"" + name + "\"; none is loaded");
        state.device.clear();
        return false;
    }
    state.device = name;
    return true;
}

bool XRSettings::IsEnabled() { return Read().enabled; }

void XRSettings::SetEnabled(bool enabled)
{
    XRState& state = Write();
    if (enabled && state.device.empty())
    {
        Log::Warning("[XRSettings] Headset rendering needs a loaded device; it stays off");
        state.enabled = false;
        return;
    }
    state.enabled = enabled;
}

Vector3 XRSettings::GetHeadPose() { return Read().headPose; }

void XRSettings::SetHeadPose(Vector3 degrees) { Write().headPose = degrees; }

void XRSettings::Reset() { Write() = XRState{}; }

}  // namespace Quorvane::Engine
