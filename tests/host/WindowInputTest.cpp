/*
 * Feeds hand-made SDL events to WindowInput and checks the touches and keys it hands out, without
 * opening a window. Handle takes in events between frames and NextFrame turns what has gathered
 * into one InputFrame, so the number and order of NextFrame calls are part of each expectation. A
 * gesture runs through Began, Stationary or Moved, and Ended, one phase a frame, and then leaves
 * the touch list empty.
 */
#include "host/player/WindowInput.h"

#include <gtest/gtest.h>

using Quorvane::Engine::InputFrame;
using Quorvane::Engine::KeyCode;
using Quorvane::Engine::TouchPhase;
using Quorvane::Engine::Vector2;
using Quorvane::Host::WindowInput;

namespace {

// The window height that y is flipped against: a window y of 20 becomes 720 - 20 = 700.
constexpr int kHeight = 720;

SDL_Event Button(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Motion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Wheel(int steps)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = steps;
    return event;
}

// Gives -1 unless there are exactly two touches; no real distance is negative, so a missing finger
// cannot pass for a pinch.
float Distance(const InputFrame& frame)
{
    return frame.touches.size() == 2 ? (frame.touches[1].position - frame.touches[0].position).Magnitude()
                                     : -1.0f;
}

}  // namespace

TEST(WindowInputTest, ALeftButtonDragIsOneFingerInTheModulesCorner)
{
    WindowInput input;
    EXPECT_TRUE(input.NextFrame().touches.empty());
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, 100, 20), kHeight);
    InputFrame began = input.NextFrame();
    ASSERT_EQ(began.touches.size(), 1u);
    EXPECT_EQ(began.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(began.touches[0].position, Vector2(100.0f, 700.0f)) << "window y runs down, the module's up";

    // With no event since the last frame, a held finger is still reported, as Stationary.
    EXPECT_EQ(input.NextFrame().touches.at(0).phase, TouchPhase::Stationary);
    input.Handle(Motion(130, 40), kHeight);
    InputFrame moved = input.NextFrame();
    EXPECT_EQ(moved.touches.at(0).phase, TouchPhase::Moved);
    // The pointer went from (100, 20) to (130, 40) in the window, so y fell from 700 to 680 after
    // the flip.
    EXPECT_EQ(moved.touches[0].deltaPosition, Vector2(30.0f, -20.0f));

    input.Handle(Button(SDL_MOUSEBUTTONUP, 130, 40), kHeight);
    EXPECT_EQ(input.NextFrame().touches.at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.NextFrame().touches.empty());
}

TEST(WindowInputTest, AClickInsideOneFrameStillBeginsAndEndsInTwoFrames)
{
    WindowInput input;
    // Both events arrive before the first NextFrame, so the release has to wait a frame; otherwise
    // the touch would end without ever having begun.
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, 10, 10), kHeight);
    input.Handle(Button(SDL_MOUSEBUTTONUP, 10, 10), kHeight);
    EXPECT_EQ(input.NextFrame().touches.at(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.NextFrame().touches.at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.NextFrame().touches.empty());
}

TEST(WindowInputTest, TheWheelPinchesAboutThePointer)
{
    struct Case
    {
        int steps;
        float distance;  // after the pinch's move
    };
    // One step forward widens the pinch by one kPinchPerWheelStep, two steps back narrow it by
    // two.
    for (Case c : {Case{1, WindowInput::kPinchStart + WindowInput::kPinchPerWheelStep},
                   Case{-2, WindowInput::kPinchStart - 2 * WindowInput::kPinchPerWheelStep}})
    {
        WindowInput input;
        // The wheel events here carry no position, so the centre comes from this earlier motion:
        // (400, 720 - 300) = (400, 420).
        input.Handle(Motion(400, 300), kHeight);
        input.Handle(Wheel(c.steps), kHeight);
        InputFrame began = input.NextFrame();
        ASSERT_EQ(began.touches.size(), 2u);
        EXPECT_EQ(began.touches[0].phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(Distance(began), WindowInput::kPinchStart);
        EXPECT_EQ((began.touches[0].position + began.touches[1].position) * 0.5f, Vector2(400.0f, 420.0f));
        // All the wheel's steps land in this single move; the next frame ends both fingers.
        InputFrame moved = input.NextFrame();
        EXPECT_EQ(moved.touches.at(0).phase, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(Distance(moved), c.distance);
        EXPECT_EQ(input.NextFrame().touches.at(1).phase, TouchPhase::Ended);
        EXPECT_TRUE(input.NextFrame().touches.empty());
    }
}

TEST(WindowInputTest, ACtrlDragPinchesAndUpSpreadsTheFingers)
{
    WindowInput input;
    // The modifier state is global to SDL and must be set before Handle sees the press. It is
    // cleared right after, which shows that the pinch goes on without Ctrl and keeps the state
    // from reaching later tests.
    SDL_SetModState(KMOD_LCTRL);
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, 300, 300), kHeight);
    SDL_SetModState(KMOD_NONE);
    EXPECT_FLOAT_EQ(Distance(input.NextFrame()), WindowInput::kPinchStart);
    // Up in the window means a smaller y, here 300 to 250.
    input.Handle(Motion(300, 250), kHeight);
    InputFrame spread = input.NextFrame();
    EXPECT_EQ(spread.touches.at(0).phase, TouchPhase::Moved);
    EXPECT_GT(Distance(spread), WindowInput::kPinchStart);
    input.Handle(Button(SDL_MOUSEBUTTONUP, 300, 250), kHeight);
    EXPECT_EQ(input.NextFrame().touches.at(0).phase, TouchPhase::Ended);
}

TEST(WindowInputTest, EscapeIsTheBackKeyOnceAPress)
{
    WindowInput input;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    input.Handle(key, kHeight);
    key.key.repeat = 1;  // held down: the system repeats it
    input.Handle(key, kHeight);
    // The press and its repeat fall into the same frame, yet the list holds a single Escape, and
    // the next frame holds none.
    EXPECT_EQ(input.NextFrame().keysDown, std::vector<KeyCode>{KeyCode::Escape});
    EXPECT_TRUE(input.NextFrame().keysDown.empty());
}
