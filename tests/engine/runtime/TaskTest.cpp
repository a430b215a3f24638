#include "engine/runtime/Task.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

class Host : public Behaviour
{
};

class TaskTest : public Quorvane::Testing::PlayerFixture
{
protected:
    Host* MakeHost() { return GetScene().CreateObject("Host")->AddComponent<Host>(); }
};

Task<> CountFrames(std::vector<long long>* frames, int count)
{
    for (int i = 0; i < count; ++i)
    {
        frames->push_back(Time::FrameCount());
        co_await NextFrame{};
    }
    frames->push_back(Time::FrameCount());
}

Task<int> Answer()
{
    co_await NextFrame{};
    co_return 42;
}

Task<> AwaitAnswer(int* out) { *out = co_await Answer(); }

Task<> WaitFor(double seconds, double* finishedAt)
{
    co_await WaitSeconds(seconds);
    *finishedAt = Time::Now();
}

Task<> WaitFlag(const bool* flag, long long* finishedFrame)
{
    co_await WaitUntil([flag] { return *flag; });
    *finishedFrame = Time::FrameCount();
}

Task<> Fail()
{
    co_await NextFrame{};
    throw std::runtime_error("task broke");
}

}  // namespace

TEST_F(TaskTest, RunsAtOnceThenOncePerFrame)
{
    Host* host = MakeHost();
    std::vector<long long> frames;
    RunFrames(1);
    TaskHandle handle = host->StartTask(CountFrames(&frames, 2));
    EXPECT_EQ(frames, (std::vector<long long>{1}));
    RunFrames(2);
    EXPECT_EQ(frames, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(handle.GetStatus(), TaskStatus::Finished);
}

TEST_F(TaskTest, AwaitedTaskYieldsItsValue)
{
    Host* host = MakeHost();
    int value = 0;
    TaskHandle handle = host->StartTask(AwaitAnswer(&value));
    EXPECT_EQ(value, 0);
    RunFrames(1);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(handle.GetStatus(), TaskStatus::Finished);
}

TEST_F(TaskTest, SecondsFollowTheInjectedClock)
{
    Host* host = MakeHost();
    double finishedAt = -1.0;
    host->StartTask(WaitFor(1.0, &finishedAt));
    RunFrames(59);
    EXPECT_LT(finishedAt, 0.0);
    RunFrames(1);
    EXPECT_NEAR(finishedAt, 1.0, 1e-9);
}

TEST_F(TaskTest, ConditionThatHoldsCostsNoFrame)
{
    Host* host = MakeHost();
    bool flag = true;
    long long finished = -1;
    RunFrames(3);
    host->StartTask(WaitFlag(&flag, &finished));
    EXPECT_EQ(finished, 3);

    flag = false;
    finished = -1;
    host->StartTask(WaitFlag(&flag, &finished));
    RunFrames(2);
    EXPECT_EQ(finished, -1);
    flag = true;
    RunFrames(1);
    EXPECT_EQ(finished, 6);
}

TEST_F(TaskTest, StopsWithItsBehaviour)
{
    struct Case
    {
        const char* name;
        void (*stop)(Scene&, Host*);
    };
    const Case cases[] = {
        {"destroyed", [](Scene& scene, Host* host) { scene.Destroy(&host->GetSceneObject()); }},
        {"deactivated", [](Scene&, Host* host) { host->GetSceneObject().SetActive(false); }},
        {"stopped", [](Scene&, Host* host) { host->StopAllTasks(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host* host = MakeHost();
        std::vector<long long> frames;
        TaskHandle handle = host->StartTask(CountFrames(&frames, 100));
        RunFrames(1);
        c.stop(GetScene(), host);
        RunFrames(3);
        EXPECT_EQ(frames.size(), 2u);
        EXPECT_EQ(handle.GetStatus(), TaskStatus::Stopped);
    }
    EXPECT_EQ(GetPlayer().GetScheduler().GetWaitingCount(), 0u);
}

TEST_F(TaskTest, InactiveBehaviourCannotStartTasks)
{
    Host* host = MakeHost();
    host->GetSceneObject().SetActive(false);
    std::vector<long long> frames;
    TaskHandle handle = host->StartTask(CountFrames(&frames, 1));
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(handle.GetStatus(), TaskStatus::Stopped);
}

TEST_F(TaskTest, AFailingTaskIsLoggedAndFinishes)
{
    Host* host = MakeHost();
    TaskHandle handle = host->StartTask(Fail());
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "[Task] A task failed: task broke"));
    EXPECT_EQ(handle.GetStatus(), TaskStatus::Finished);
}

namespace {

class StartsInUpdate : public Behaviour
{
public:
    std::vector<long long>* frames = nullptr;

protected:
    void Update() override
    {
        if (!mStarted)
        {
            mStarted = true;
            StartTask(CountFrames(frames, 1));
        }
    }

private:
    bool mStarted = false;
};

}  // namespace

TEST_F(TaskTest, NextFrameFromAnUpdateResumesInTheNextFrame)
{
    std::vector<long long> frames;
    GetScene().CreateObject("Updater")->AddComponent<StartsInUpdate>()->frames = &frames;
    RunFrames(1);
    EXPECT_EQ(frames, (std::vector<long long>{1}));
    RunFrames(1);
    EXPECT_EQ(frames, (std::vector<long long>{1, 2}));
}
