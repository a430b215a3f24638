#pragma once
// The device's own hardware the module may use: the vibrator. On the desktop a vibration is a
// logged device call, counted for tests.

namespace Quorvane::Engine {

class Device
{
public:
    static void Vibrate(int milliseconds);
    // Vibrations asked for since the last reset.
    static int GetVibrationCount();
    static void Reset();
};

}  // namespace Quorvane::Engine
