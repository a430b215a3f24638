/*
 * Collects window events between frames and plays them back as touches and keys, one InputFrame
 * per call. Handle changes state without producing input; NextFrame reads that state, moves the
 * current gesture on by one phase and clears what it has used. One gesture runs at a time, and it
 * stays current until its Ended touch has been sent, so a press and release between two frames
 * still come out as Began and then Ended.
 */
#include "host/player/WindowInput.h"

#include <algorithm>

namespace Quorvane::Host {

using Engine::InputFrame;
using Engine::Touch;
using Engine::TouchPhase;
using Engine::Vector2;

void WindowInput::Handle(const SDL_Event& event, int windowHeight)
{
    // Flips y: in a window 720 high, y 100 becomes 620.
    auto toModule = [windowHeight](int x, int y) {
        return Vector2(static_cast<float>(x), static_cast<float>(windowHeight - y));
    };
    switch (event.type)
    {
        case SDL_MOUSEBUTTONDOWN:
            // A press during a running gesture, a wheel pinch included, is ignored.
            if (event.button.button == SDL_BUTTON_LEFT && mGesture == Gesture::None)
            {
                Press(toModule(event.button.x, event.button.y), (SDL_GetModState() & KMOD_CTRL) != 0);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mGesture != Gesture::None && !mFromWheel)
            {
                mPointer = toModule(event.button.x, event.button.y);
                // Only marks the release; the gesture is ended by the Emit method, after Began has
                // gone out.
                mReleased = true;
            }
            break;
        case SDL_MOUSEMOTION:
            mPointer = toModule(event.motion.x, event.motion.y);
            if (mGesture == Gesture::Pinch && !mFromWheel)
            {
                // Up spreads the fingers (zooms in), down brings them together.
                mDistance = std::max(10.0f, kPinchStart + 2.0f * (mPointer.y - mCentre.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            // Steps add up until a pinch uses them. Those turned during a drag wait, and start a
            // wheel pinch once it has ended.
            mWheelSteps += static_cast<float>(event.wheel.y);
            break;
        case SDL_KEYDOWN:
            // The old value is kept so that another key before the next frame can't erase the
            // Escape.
            mBack = mBack || (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0);
            break;
        default:
            break;
    }
}

void WindowInput::Press(Vector2 at, bool pinch)
{
    mGesture = pinch ? Gesture::Pinch : Gesture::Finger;
    mStarted = false;
    mReleased = false;
    mFromWheel = false;
    mPointer = at;
    mCentre = at;
    mDistance = kPinchStart;
}

void WindowInput::StartWheelPinch()
{
    mGesture = Gesture::Pinch;
    mStarted = false;
    mReleased = false;
    mFromWheel = true;
    mCentre = mPointer;
    mDistance = kPinchStart;
}

InputFrame WindowInput::NextFrame()
{
    InputFrame frame;
    if (mBack)
    {
        frame.keysDown.push_back(Engine::KeyCode::Escape);
        mBack = false;
    }
    if (mGesture == Gesture::None && mWheelSteps != 0.0f)
    {
        StartWheelPinch();
    }
    if (mGesture == Gesture::Finger)
    {
        EmitFinger(frame);
    }
    else if (mGesture == Gesture::Pinch)
    {
        EmitPinch(frame);
    }
    return frame;
}

void WindowInput::EmitFinger(InputFrame& frame)
{
    Touch touch;
    touch.fingerId = 0;
    // The first touch goes where the button went down, kept in mCentre, even if the pointer has
    // moved since; that movement appears as the delta of the following frame.
    touch.position = mStarted ? mPointer : mCentre;
    touch.deltaPosition = mStarted ? mPointer - mSent : Vector2();
    if (!mStarted)
    {
        touch.phase = TouchPhase::Began;
        mStarted = true;
    }
    else if (mReleased)
    {
        touch.phase = TouchPhase::Ended;
        mGesture = Gesture::None;
    }
    else
    {
        touch.phase = touch.deltaPosition == Vector2() ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    mSent = touch.position;
    frame.touches.push_back(touch);
}

// Both fingers lie on a level line through mCentre and share one phase. Three wheel steps take
// three frames: Began at distance 200, Moved to 200 + 3 * 40 = 320, with deltas of -60 and +60,
// then Ended at 320.
void WindowInput::EmitPinch(InputFrame& frame)
{
    TouchPhase phase = TouchPhase::Moved;
    if (!mStarted)
    {
        phase = TouchPhase::Began;
        mStarted = true;
        mSentDistance = mDistance;
    }
    else if (mFromWheel && mWheelSteps != 0.0f)
    {
        // One wheel pinch per batch of steps: spread (or close) once, then lift both fingers.
        mDistance = std::max(10.0f, mDistance + kPinchPerWheelStep * mWheelSteps);
        mWheelSteps = 0.0f;
    }
    else if (mFromWheel || mReleased)
    {
        phase = TouchPhase::Ended;
        mGesture = Gesture::None;
    }
    else if (mDistance == mSentDistance)
    {
        phase = TouchPhase::Stationary;
    }
    float previous = mSentDistance;
    for (int finger = 0; finger < 2; ++finger)
    {
        float side = finger == 0 ? -0.5f : 0.5f;
        Touch touch;
        touch.fingerId = finger;
        touch.phase = phase;
        touch.position = mCentre + Vector2(side * mDistance, 0.0f);
        touch.deltaPosition =
            phase == TouchPhase::Began ? Vector2() : Vector2(side * (mDistance - previous), 0.0f);
        frame.touches.push_back(touch);
    }
    mSentDistance = mDistance;
}

}  // namespace Quorvane::Host
