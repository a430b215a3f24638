/*
 * Drives a player frame by frame and checks what happens in which frame. Host messages wait from
 * SendHostMessage until the next frame, which hands them to the methods a component registered.
 * Physics steps follow the clock's time rather than the frame count: a frame may get none, one or
 * several, up to a bound, and they run before that frame's update. Small behaviours record frame
 * numbers and call order for the tests to compare.
 */
#include "engine/runtime/Player.h"

#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

class Receiver : public Behaviour
{
public:
    std::vector<std::string> received;
    std::vector<long long> frames;

protected:
    void Awake() override
    {
        RegisterHostMethod("OnPing", [this](const std::string& text) {
            received.push_back(text);
            frames.push_back(Time::FrameCount());
        });
    }
};

class PlayerTest : public Quorvane::Testing::PlayerFixture
{
};

}  // namespace

TEST_F(PlayerTest, HostCallsArriveOnTheMainThreadAtTheNextFrame)
{
    auto* receiver = GetScene().CreateObject("Native")->AddComponent<Receiver>();
    // Joining before the second send fixes the order of the two messages; neither is delivered
    // until a frame runs, whichever thread sent it.
    std::thread sender([this] { GetPlayer().SendHostMessage("Native", "OnPing", "from host"); });
    sender.join();
    GetPlayer().SendHostMessage("Native", "OnPing", "second");
    EXPECT_TRUE(receiver->received.empty());
    RunFrames(1);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"from host", "second"}));
    EXPECT_EQ(receiver->frames, (std::vector<long long>{1, 1}));
    EXPECT_TRUE(GetPlayer().HasHostMethod("Native", "OnPing"));
    EXPECT_FALSE(GetPlayer().HasHostMethod("Native", "OnPong"));
}

TEST_F(PlayerTest, UnknownReceiverIsLogged)
{
    GetPlayer().SendHostMessage("Nobody", "OnPing", "x");
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "[Player] Host call OnPing has no receiver on Nobody"));
}

TEST_F(PlayerTest, FixedClockGivesEveryFrameOneStep)
{
    RunFrames(1);
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 60.0, 1e-6);
    RunSeconds(15.0);
    // One frame plus 15 s at 60 frames per second, 900 more, makes 901.
    EXPECT_EQ(Time::FrameCount(), 901);
    EXPECT_NEAR(Time::Now(), 901.0 / 60.0, 1e-9);
}

namespace {

// Records the frame of every physics step it gets.
class StepCounter : public Behaviour
{
public:
    std::vector<long long> stepFrames;
    std::vector<std::string> order;

protected:
    void FixedUpdate() override
    {
        stepFrames.push_back(Time::FrameCount());
        order.emplace_back("fixed");
    }
    void Update() override { order.emplace_back("update"); }
};

// A clock whose frames take the given durations.
class ScriptedClock : public Clock
{
public:
    explicit ScriptedClock(std::vector<double> steps) : mSteps(std::move(steps)) {}
    double NextFrameTime() override
    {
        // Returns the running total, not the step: 0.02, 10.0, 0.02 gives 0.02, 10.02, 10.04, and
        // after the list ends its last step repeats. The list must not be empty, since size() - 1
        // would wrap round.
        mNow += mSteps[std::min(mIndex++, mSteps.size() - 1)];
        return mNow;
    }

private:
    std::vector<double> mSteps;
    std::size_t mIndex = 0;
    double mNow = 0.0;
};

}  // namespace

TEST_F(PlayerTest, PhysicsStepsRunAtTheirOwnRateBeforeTheUpdates)
{
    auto* counter = GetScene().CreateObject("Counter")->AddComponent<StepCounter>();
    RunFrames(1);  // Start
    // Frame 1 (t = 0.017) comes before the first step is due, so recording starts afresh with
    // frame 2. The last frame, 61, is at 1.017 s, short of the 51st step at 1.02 s.
    counter->stepFrames.clear();
    counter->order.clear();
    // 60 frames of 1/60 s are one second: 50 steps of 0.02 s.
    RunFrames(60);
    EXPECT_EQ(counter->stepFrames.size(), 50u);
    // Frame 2 (t = 0.033) is the first with a step due (0.02), and it runs before the update.
    ASSERT_GE(counter->order.size(), 2u);
    EXPECT_EQ(counter->order[0], "fixed");
    EXPECT_EQ(counter->order[1], "update");
}

TEST(PlayerFixedStepTest, ALongFrameRunsAtMostABoundedNumberOfSteps)
{
    Player player(std::make_unique<ScriptedClock>(std::vector<double>{0.02, 10.0, 0.02}));
    auto* counter = player.GetScene().CreateObject("Counter")->AddComponent<StepCounter>();
    player.RunFrames(1);
    EXPECT_EQ(player.GetFixedStepCount(), 1);
    player.RunFrames(1);  // a ten-second stall
    // Ten seconds would owe 500 steps of 0.02 s, but the count rises by the bound and no more; the
    // next 0.02 s frame then adds one.
    EXPECT_EQ(player.GetFixedStepCount(), 1 + Player::kMaxFixedStepsPerFrame);
    player.RunFrames(1);  // the backlog is dropped, not caught up
    EXPECT_EQ(player.GetFixedStepCount(), 2 + Player::kMaxFixedStepsPerFrame);
    EXPECT_GE(counter->stepFrames.size(), 1u);
}
