#pragma once
// The device's own hardware the module may use: the vibrator. On the desktop a vibration is a
// logged device call, counted for tests. The count is the running player's (its Runtime).

namespace Quorvane::Engine {

// What the device facility holds.
struct DeviceState
{
    int vibrations = 0;
};

class Device
{
public:
    // Logs the call even with no player running; only the count needs one.
    static void Vibrate(int milliseconds);
    // Vibrations asked for since this player started (or the last reset).
    static int GetVibrationCount();
    static void Reset();
};

}  // namespace Quorvane::Engine
