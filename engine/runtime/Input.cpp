#include "engine/runtime/Input.h"

#include <algorithm>

namespace Quorvane::Engine {

Touch Input::GetTouch(int index)
{
    if (index < 0 || index >= GetTouchCount())
    {
        return {};
    }
    return sCurrent.touches[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key)
{
    return std::find(sCurrent.keysDown.begin(), sCurrent.keysDown.end(), key) != sCurrent.keysDown.end();
}

void Input::Feed(const InputFrame& frame)
{
    for (const Touch& touch : frame.touches)
    {
        sPending.touches.push_back(touch);
    }
    if (frame.hasMousePosition || frame.mouseDown || frame.mouseHeld || frame.mouseUp)
    {
        sMousePresent = true;
    }
    if (frame.hasMousePosition)
    {
        sPending.hasMousePosition = true;
        sPending.mousePosition = frame.mousePosition;
    }
    sPending.mouseDown = sPending.mouseDown || frame.mouseDown;
    sPending.mouseHeld = sPending.mouseHeld || frame.mouseHeld || frame.mouseDown;
    sPending.mouseUp = sPending.mouseUp || frame.mouseUp;
    sPending.keysDown.insert(sPending.keysDown.end(), frame.keysDown.begin(), frame.keysDown.end());
    sPending.scrollDelta += frame.scrollDelta;
}

void Input::Reset()
{
    sCurrent = {};
    sPending = {};
    sMousePosition = {};
    sMousePresent = false;
}

void Input::BeginFrame()
{
    sCurrent = sPending;
    sPending = {};
    if (sCurrent.hasMousePosition)
    {
        sMousePosition = sCurrent.mousePosition;
    }
    else if (!sCurrent.touches.empty())
    {
        // A touch screen reports the first finger as the pointer.
        sMousePosition = sCurrent.touches.front().position;
    }
}

}  // namespace Quorvane::Engine
