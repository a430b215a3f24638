/*
 * Keeps the player's input in two stages, pending and current. Feed merges what the host reports
 * into pending, BeginFrame makes it current and empties pending, and the getters read the current
 * side, so input fed during a frame shows only in the next. Without a player, Read gives an empty
 * state and Write one that is thrown away.
 */
#include "engine/runtime/Input.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

const InputState& Input::Read()
{
    static const InputState none{};
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->GetInput() : none;
}

InputState& Input::Write()
{
    if (Runtime* runtime = Runtime::Current())
    {
        return runtime->GetInput();
    }
    Runtime::ReportMissing("Input");
    // Somewhere for the lost change to go; nothing reads it.
    static InputState discarded;
    // Feed merges into what is already there, so earlier lost changes are cleared first.
    discarded = {};
    return discarded;
}

Touch Input::GetTouch(int index)
{
    if (index < 0 || index >= GetTouchCount())
    {
        return {};
    }
    return Read().current.touches[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key)
{
    const std::vector<KeyCode>& keys = Read().current.keysDown;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::Feed(const InputFrame& frame)
{
    InputState& state = Write();
    InputFrame& pending = state.pending;
    for (const Touch& touch : frame.touches)
    {
        pending.touches.push_back(touch);
    }
    if (frame.hasMousePosition || frame.mouseDown || frame.mouseHeld || frame.mouseUp)
    {
        state.mousePresent = true;
    }
    if (frame.hasMousePosition)
    {
        pending.hasMousePosition = true;
        pending.mousePosition = frame.mousePosition;
    }
    // Flags are merged with or, so a press and a release fed in separate calls before one frame
    // both show in it; scroll adds up, 1.0 and 0.5 giving 1.5.
    pending.mouseDown = pending.mouseDown || frame.mouseDown;
    pending.mouseHeld = pending.mouseHeld || frame.mouseHeld || frame.mouseDown;
    pending.mouseUp = pending.mouseUp || frame.mouseUp;
    pending.keysDown.insert(pending.keysDown.end(), frame.keysDown.begin(), frame.keysDown.end());
    pending.scrollDelta += frame.scrollDelta;
}

void Input::Reset() { Write() = InputState{}; }

void Input::BeginFrame()
{
    InputState& state = Write();
    state.current = state.pending;
    state.pending = {};
    // With neither a mouse position nor a touch, the previous position stays.
    if (state.current.hasMousePosition)
    {
        state.mousePosition = state.current.mousePosition;
    }
    else if (!state.current.touches.empty())
    {
        // A touch screen reports the first finger as the pointer.
        state.mousePosition = state.current.touches.front().position;
    }
}

}  // namespace Quorvane::Engine
