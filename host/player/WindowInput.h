#pragma once
// A person's mouse and keyboard as the module's input, one frame at a time: a drag with the left
// button is one finger; the wheel and a drag with ctrl held are a two-finger pinch about the
// pointer; Escape is the back key. Window pixels have their origin at the upper left, the
// module's at the lower left.

#include <SDL.h>

#include <optional>

#include "engine/math/Vector2.h"
#include "engine/runtime/Input.h"

namespace Quorvane::Host {

class WindowInput
{
public:
    // Finger distance a pinch starts from, and how much one wheel step changes it.
    static constexpr float kPinchStart = 200.0f;
    static constexpr float kPinchPerWheelStep = 40.0f;

    // Takes one window event; `windowHeight` turns its y around.
    void Handle(const SDL_Event& event, int windowHeight);
    // The input of the next frame; gestures go on over the following frames.
    Engine::InputFrame NextFrame();

private:
    enum class Gesture
    {
        None,
        Finger,
        Pinch,
    };
    void Press(Engine::Vector2 at, bool pinch);
    void EmitFinger(Engine::InputFrame& frame);
    void EmitPinch(Engine::InputFrame& frame);
    void StartWheelPinch();

    Gesture mGesture = Gesture::None;
    bool mStarted = false;     // the gesture's first frame has been sent
    bool mReleased = false;    // the button went up; the gesture ends with the next frame
    bool mFromWheel = false;   // a wheel pinch ends by itself
    Engine::Vector2 mPointer;  // where the pointer is now
    Engine::Vector2 mSent;     // the first finger's position in the last frame sent
    Engine::Vector2 mCentre;   // pinch centre
    float mDistance = kPinchStart;
    float mSentDistance = kPinchStart;
    float mWheelSteps = 0.0f;  // wheel steps not yet turned into a pinch
    bool mBack = false;
};

}  // namespace Quorvane::Host
