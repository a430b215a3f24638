/*
 * Checks the frame delay, the time delay and the frame rate measurement of FPSChecker, all of
 * which run as tasks on its scene object. Each test starts a task, drives frames or game time
 * through the fixture, and then looks at when or whether the callback came. The fixture's frames
 * last 1/60 s, and the limits below build on that.
 */
#include "module/utility/FPSChecker.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Time.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Module::FPS {
namespace {

class FPSCheckerTest : public Testing::PlayerFixture
{
protected:
    FPSChecker& Checker() { return *FPSChecker::Instance(); }
};

TEST_F(FPSCheckerTest, FrameStallsCallBackThatManyFramesLater)
{
    RunFrames(3);  // frame n = 3
    // The callback is due at the current frame plus the delay, with negative delays counting as
    // zero: 3 + 5 = 8, but -2 gives 3.
    const struct
    {
        int frames;
        long long callbackFrame;
    } cases[] = {{0, 3}, {-2, 3}, {1, 4}, {5, 8}};
    // -1 stands for a callback that never came, as no frame has that number.
    std::vector<long long> seen(std::size(cases), -1);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        Checker().Stall(cases[i].frames, [&seen, i] { seen[i] = Engine::Time::FrameCount(); });
    }
    RunFrames(10);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(seen[i], cases[i].callbackFrame) << cases[i].frames << " frames";
    }
    Checker().Stall(2, nullptr);  // a callback of none is skipped
    RunFrames(3);
    // The task without a callback must end too, not stay in the running count.
    EXPECT_EQ(Checker().GetRunningTaskCount(), 0u);
}

TEST_F(FPSCheckerTest, SecondStallCallsBackOnTheFirstFrameAfterThatMuchGameTime)
{
    RunFrames(1);
    const double start = Engine::Time::Now();
    double calledAt = -1.0;
    // The float argument selects seconds; an int, as in the test above, counts frames.
    Checker().Stall(1.0f, [&] { calledAt = Engine::Time::Now(); });
    RunSeconds(0.9);
    EXPECT_LT(calledAt, 0.0);
    RunSeconds(0.3);
    EXPECT_GE(calledAt - start, 1.0 - 1e-6);
    // The call may come up to one frame late, as time is only looked at once per frame.
    EXPECT_LT(calledAt - start, 1.0 + 1.0 / 60.0);
}

TEST_F(FPSCheckerTest, ExamineCallsBackOnceTheRateExceedsTheDestination)
{
    RunFrames(1);
    const struct
    {
        float destination;
        int callbacks;
        bool stillRunning;
    } cases[] = {
        {30.0f, 1, false},  // 60 frames per second: after the first interval
        {90.0f, 0, true},   // never reached: keeps measuring
        {0.0f, 0, false},   // ends at once without measuring
        {-5.0f, 0, false},
    };
    for (const auto& c : cases)
    {
        int callbacks = 0;
        Engine::TaskHandle handle =
            Checker().StartTask(Checker().ExamineFPS(c.destination, [&] { ++callbacks; }));
        RunSeconds(1.0);
        EXPECT_EQ(callbacks, c.callbacks) << c.destination;
        EXPECT_EQ(handle.IsRunning(), c.stillRunning) << c.destination;
        // Ends the case at 90, which would otherwise go on measuring during the next ones.
        handle.Stop();
    }
}

TEST_F(FPSCheckerTest, TasksStopWithTheChecker)
{
    int calls = 0;
    Checker().Stall(10, [&] { ++calls; });
    Checker().Stall(1.0f, [&] { ++calls; });
    Checker().GetSceneObject().SetActive(false);
    // Two seconds outlast both delays, ten frames and one second.
    RunSeconds(2.0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Quorvane::Module::FPS
