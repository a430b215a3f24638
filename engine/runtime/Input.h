#pragma once
// Touches, the mouse and keys as sampled at the start of the frame. The host feeds the next
// frame's input; the frame loop makes it current. The state is the running player's (its Runtime).

#include <vector>

#include "engine/math/Vector2.h"

namespace Quorvane::Engine {

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch
{
    int fingerId = 0;
    Vector2 position;       // pixels, origin at the lower left of the screen
    Vector2 deltaPosition;  // since the finger's previous sample
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode
{
    Escape,
};

// What the host hands over for one frame.
struct InputFrame
{
    std::vector<Touch> touches;
    bool hasMousePosition = false;
    Vector2 mousePosition;
    bool mouseDown = false;  // pressed this frame
    bool mouseHeld = false;  // held this frame (also true on the pressing frame)
    bool mouseUp = false;    // released this frame
    std::vector<KeyCode> keysDown;
    float scrollDelta = 0.0f;
};

// What the input facility holds for one runtime.
struct InputState
{
    InputFrame current;
    InputFrame pending;
    Vector2 mousePosition;
    bool mousePresent = false;
};

class Input
{
public:
    static int GetTouchCount() { return static_cast<int>(Read().current.touches.size()); }
    static Touch GetTouch(int index);
    static Vector2 GetMousePosition() { return Read().mousePosition; }
    // Button 0 is the primary button, the only one the host simulates.
    static bool GetMouseButton(int button) { return button == 0 && Read().current.mouseHeld; }
    static bool GetMouseButtonDown(int button) { return button == 0 && Read().current.mouseDown; }
    static bool GetMouseButtonUp(int button) { return button == 0 && Read().current.mouseUp; }
    static bool GetKeyDown(KeyCode key);
    static float GetScrollDelta() { return Read().current.scrollDelta; }
    static bool IsTouchSupported() { return true; }
    // True once the host has reported a mouse (a position or a button); touches alone never set it.
    static bool IsMousePresent() { return Read().mousePresent; }

    // Host side: merges into the input of the next frame.
    static void Feed(const InputFrame& frame);
    // Forgets all input, the mouse's presence included.
    static void Reset();
    // Frame loop: the fed input becomes current; nothing fed means no touches and no presses.
    static void BeginFrame();

private:
    // The running player's input; with no player, reads give no input.
    static const InputState& Read();
    static InputState& Write();
};

}  // namespace Quorvane::Engine
