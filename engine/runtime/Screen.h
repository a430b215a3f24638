#pragma once
// The screen: size in pixels, density, orientation with the four auto-rotation permissions and
// the full-screen flag. The host sets the size and the device orientation. The state is the
// running player's (its Runtime).

namespace Quorvane::Engine {

enum class ScreenOrientation
{
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation,
};

// What the screen facility holds; the host and the module change it through Screen.
struct ScreenState
{
    int width = 1280;
    int height = 720;
    float dpi = 160.0f;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    ScreenOrientation deviceOrientation = ScreenOrientation::LandscapeLeft;
    bool autoPortrait = true;
    bool autoPortraitUpsideDown = true;
    bool autoLandscapeLeft = true;
    bool autoLandscapeRight = true;
    bool fullScreen = true;
};

class Screen
{
public:
    static int GetWidth() { return Read().width; }
    static int GetHeight() { return Read().height; }
    // Both sides must be positive (layouts divide by them); else the size stays as it was.
    static void SetSize(int width, int height);
    static float GetDpi() { return Read().dpi; }
    // Must be a positive number; else the density stays as it was.
    static void SetDpi(float dpi);

    // What the application asked for (a fixed orientation or automatic rotation).
    static ScreenOrientation GetOrientation() { return Read().orientation; }
    static void SetOrientation(ScreenOrientation orientation) { Write().orientation = orientation; }
    // How the device is held now (never AutoRotation); the host reports it.
    static ScreenOrientation GetDeviceOrientation() { return Read().deviceOrientation; }
    static void SetDeviceOrientation(ScreenOrientation orientation)
    {
        Write().deviceOrientation = orientation;
    }

    static bool GetAutorotateToPortrait() { return Read().autoPortrait; }
    static void SetAutorotateToPortrait(bool value) { Write().autoPortrait = value; }
    static bool GetAutorotateToPortraitUpsideDown() { return Read().autoPortraitUpsideDown; }
    static void SetAutorotateToPortraitUpsideDown(bool value) { Write().autoPortraitUpsideDown = value; }
    static bool GetAutorotateToLandscapeLeft() { return Read().autoLandscapeLeft; }
    static void SetAutorotateToLandscapeLeft(bool value) { Write().autoLandscapeLeft = value; }
    static bool GetAutorotateToLandscapeRight() { return Read().autoLandscapeRight; }
    static void SetAutorotateToLandscapeRight(bool value) { Write().autoLandscapeRight = value; }

    static bool IsFullScreen() { return Read().fullScreen; }
    static void SetFullScreen(bool fullScreen) { Write().fullScreen = fullScreen; }

    // Back to the values a new player starts with.
    static void Reset() { Write() = ScreenState{}; }

private:
    // The running player's screen; with no player, reads give the defaults.
    static const ScreenState& Read();
    static ScreenState& Write();
};

}  // namespace Quorvane::Engine
