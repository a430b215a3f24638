#pragma once
// The headset settings: which headset device is loaded ("cardboard", or none for the plain 2D
// view), whether headset rendering is on, and the head pose the platform reports. While a device
// is loaded and rendering is on, the frame draws only the eye cameras, each into its half of the
// screen with its own skybox, and head trackers follow the head pose. The state is the running
// player's (its Runtime).

#include <string>

#include "engine/math/Vector3.h"

namespace Quorvane::Engine {

// What the headset facility holds; the host and the module change it through XRSettings.
struct XRState
{
    std::string device;
    bool enabled = false;
    Vector3 headPose;
};

class XRSettings
{
public:
    // The device names this platform knows; the empty name is no device.
    static constexpr const char* kCardboard = "cardboard";

    static const std::string& LoadedDeviceName();
    // Loads the named device (case as given is kept; names compare ignoring case). An unknown
    // name is refused with an error line and leaves no device loaded; the empty name unloads.
    static bool LoadDeviceByName(const std::string& name);
    static bool IsEnabled();
    // Turning rendering on needs a loaded device; without one it stays off with a warning.
    static void SetEnabled(bool enabled);
    // True while the stereo view draws: a device loaded and rendering on.
    static bool IsRendering() { return IsEnabled() && !LoadedDeviceName().empty(); }

    // The head's orientation as Euler angles in degrees (pitch x, yaw y, roll z), as the platform's
    // sensors report it; the host sets it.
    static Vector3 GetHeadPose();
    static void SetHeadPose(Vector3 degrees);

    // Back to no device, rendering off, head straight ahead, as a new player starts.
    static void Reset();

private:
    // The running player's headset; with no player, reads give the defaults.
    static const XRState& Read();
    static XRState& Write();
};

}  // namespace Quorvane::Engine
