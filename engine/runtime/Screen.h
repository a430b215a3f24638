#pragma once
// The screen: size in pixels, density, orientation with the four auto-rotation permissions and
// the full-screen flag. The host sets the size and the device orientation.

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
    static int GetWidth() { return sState.width; }
    static int GetHeight() { return sState.height; }
    static void SetSize(int width, int height)
    {
        sState.width = width;
        sState.height = height;
    }
    static float GetDpi() { return sState.dpi; }
    static void SetDpi(float dpi) { sState.dpi = dpi; }

    // What the application asked for (a fixed orientation or automatic rotation).
    static ScreenOrientation GetOrientation() { return sState.orientation; }
    static void SetOrientation(ScreenOrientation orientation) { sState.orientation = orientation; }
    // How the device is held now (never AutoRotation); the host reports it.
    static ScreenOrientation GetDeviceOrientation() { return sState.deviceOrientation; }
    static void SetDeviceOrientation(ScreenOrientation orientation)
    {
        sState.deviceOrientation = orientation;
    }

    static bool GetAutorotateToPortrait() { return sState.autoPortrait; }
    static void SetAutorotateToPortrait(bool value) { sState.autoPortrait = value; }
    static bool GetAutorotateToPortraitUpsideDown() { return sState.autoPortraitUpsideDown; }
    static void SetAutorotateToPortraitUpsideDown(bool value) { sState.autoPortraitUpsideDown = value; }
    static bool GetAutorotateToLandscapeLeft() { return sState.autoLandscapeLeft; }
    static void SetAutorotateToLandscapeLeft(bool value) { sState.autoLandscapeLeft = value; }
    static bool GetAutorotateToLandscapeRight() { return sState.autoLandscapeRight; }
    static void SetAutorotateToLandscapeRight(bool value) { sState.autoLandscapeRight = value; }

    static bool IsFullScreen() { return sState.fullScreen; }
    static void SetFullScreen(bool fullScreen) { sState.fullScreen = fullScreen; }

    static void Reset() { sState = ScreenState{}; }

private:
    static inline ScreenState sState = ScreenState{};
};

}  // namespace Quorvane::Engine
