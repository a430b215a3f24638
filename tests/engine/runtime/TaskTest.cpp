/*
 * Checks the coroutine tasks that a behaviour starts: when they run, how they wait and how they
 * end. StartTask runs a body up to its first real wait, and RunFrames then advances the player so
 * that the scheduler can resume it. The small coroutines report through pointers to the test's
 * locals, so those must live as long as the task can still run. TaskHandle gives the status and
 * error afterwards, even once the behaviour is gone. The contract tests choose at compile time, by
 * Contract::kAborts, between a dying process and a failed task.
 */
#include "engine/runtime/Task.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Contract.h"
#include "engine/runtime/TaskScheduler.h"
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

// Records count + 1 frame numbers with count waits between them. Started in frame 1 with a count
// of 2, it pushes 1, 2 and 3.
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
    // The lambda copies the pointer, not the bool, so each check sees the flag's present value.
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
    // Answer is still waiting here. One frame later it returns 42 and its awaiter goes on in that
    // same frame, so nesting costs no frame of its own.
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
    // The fixture's clock moves 1/60 s a frame: 59 frames give about 0.983 s, and the 60th reaches
    // 1.0.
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
    // A condition that already holds lets the body run to its end inside StartTask, still in frame
    // 3.
    EXPECT_EQ(finished, 3);

    flag = false;
    finished = -1;
    host->StartTask(WaitFlag(&flag, &finished));
    RunFrames(2);
    EXPECT_EQ(finished, -1);
    flag = true;
    RunFrames(1);
    // Frames 4 and 5 found the flag false. It is set between frames, so the check in frame 6 is
    // the first to pass.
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
        // One entry comes from StartTask and one from the first frame. A task that was still alive
        // would add one more in each of the three later frames.
        EXPECT_EQ(frames.size(), 2u);
        EXPECT_EQ(handle.GetStatus(), TaskStatus::Stopped);
    }
    // A wait left behind could later resume a body whose vector no longer exists.
    EXPECT_EQ(GetPlayer().GetScheduler().GetWaitingCount(), 0u);
}

TEST_F(TaskTest, InactiveBehaviourCannotStartTasks)
{
    Host* host = MakeHost();
    host->GetSceneObject().SetActive(false);
    std::vector<long long> frames;
    TaskHandle handle = host->StartTask(CountFrames(&frames, 1));
    // The body does not get even to its first wait, before which it would have pushed an entry.
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(handle.GetStatus(), TaskStatus::Stopped);
}

namespace {

Task<> OneFrame() { co_await NextFrame{}; }

Task<> FailAtOnce()
{
    throw std::runtime_error("task broke");
    // Never reached, but it makes this function a coroutine. Without it the call itself would
    // throw, before StartTask had a task to fail.
    co_return;
}

Task<int> FailingAnswer()
{
    co_await NextFrame{};
    throw std::runtime_error("task broke");
}

// Awaits a failing task; what follows the await must not run as if it had answered.
Task<> AwaitFailingAnswer(int* out)
{
    *out = co_await FailingAnswer();
    *out += 1000;
}

Task<> CatchFailingAnswer(std::string* caught)
{
    try
    {
        co_await FailingAnswer();
        *caught = "answered";
    }
    catch (const std::exception& error)
    {
        *caught = error.what();
    }
}

Task<> AwaitEmpty()
{
    // A default-constructed task has no coroutine behind it, so there is nothing to run and no int
    // to give back.
    Task<int> empty;
    co_await std::move(empty);
}

}  // namespace

// Every way a task ends, and that the end is final: a later Stop changes nothing.
TEST_F(TaskTest, EachEndIsReportedAndFinal)
{
    struct Case
    {
        const char* name;
        // Builds the task when its case runs, so that none is created while the table is being
        // filled.
        std::function<Task<>()> body;
        TaskStatus status;
        std::string error;
        // An awaited failure passes to its awaiter, so it is logged once for the started task, and
        // not at all when the awaiter catches it.
        int failedLines;
    };
    int value = -1;
    std::string caught;
    const Case cases[] = {
        {"the body returns", [] { return OneFrame(); }, TaskStatus::Finished, "", 0},
        {"the body throws after a wait", [] { return Fail(); }, TaskStatus::Failed, "task broke", 1},
        {"the body throws before its first wait", [] { return FailAtOnce(); }, TaskStatus::Failed,
         "task broke", 1},
        {"an awaited task throws", [&value] { return AwaitFailingAnswer(&value); }, TaskStatus::Failed,
         "task broke", 1},
        {"an awaited task's failure is caught", [&caught] { return CatchFailingAnswer(&caught); },
         TaskStatus::Finished, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Logs().Clear();
        Host* host = MakeHost();
        TaskHandle handle = host->StartTask(c.body());
        RunFrames(3);
        EXPECT_EQ(handle.GetStatus(), c.status);
        EXPECT_EQ(handle.GetError(), c.error);
        EXPECT_EQ(Logs().CountPrefix("[Task] A task failed"), c.failedLines);
        // Both ways of stopping come after the end, and neither may turn Finished or Failed into
        // Stopped.
        handle.Stop();
        host->StopAllTasks();
        EXPECT_EQ(handle.GetStatus(), c.status);
    }
    EXPECT_EQ(value, -1);  // the failing answer gave nothing and the awaiter did not go on
    EXPECT_EQ(caught, "task broke");
    EXPECT_EQ(GetPlayer().GetScheduler().GetWaitingCount(), 0u);
}

namespace {

class StartsInUpdate : public Behaviour
{
public:
    std::vector<long long>* frames = nullptr;

protected:
    void Update() override
    {
        // Update runs every frame. Without this guard, frame 2 would start a second task, which
        // would add an entry of its own.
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
    // The pointer is set after AddComponent returns, which is early enough because Update first
    // runs inside RunFrames.
    GetScene().CreateObject("Updater")->AddComponent<StartsInUpdate>()->frames = &frames;
    RunFrames(1);
    // The new wait must not be resumed later in frame 1, or the list would be {1, 1}.
    EXPECT_EQ(frames, (std::vector<long long>{1}));
    RunFrames(1);
    EXPECT_EQ(frames, (std::vector<long long>{1, 2}));
}

// A wait needs the player's scheduler; without one the task would stay Running for ever.
TEST_F(TaskTest, AWaitWithoutASchedulerBreaksItsContract)
{
    Host* host = MakeHost();
    TaskScheduler* scheduler = TaskScheduler::Current();
    // The scheduler is put back before returning, so that whatever runs later in the test finds it
    // again.
    auto startWithoutScheduler = [host, scheduler] {
        TaskScheduler::SetCurrent(nullptr);
        TaskHandle handle = host->StartTask(OneFrame());
        TaskScheduler::SetCurrent(scheduler);
        return handle;
    };
    if constexpr (Contract::kAborts)
    {
        // The death check runs in a child process, so clearing the scheduler there leaves this one
        // untouched.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(startWithoutScheduler(),
                     "NextFrame::Schedule.*precondition failed: scheduler != nullptr");
    }
    else
    {
        TaskHandle handle = startWithoutScheduler();
        // No frame is run first: the failure happens inside StartTask, when the body reaches its
        // wait.
        EXPECT_EQ(handle.GetStatus(), TaskStatus::Failed);
        EXPECT_EQ(handle.GetError(), "a wait began without a task scheduler");
        EXPECT_TRUE(Logs().Has(LogLevel::Error,
                               "[Contract] NextFrame::Schedule: precondition failed: scheduler != nullptr"));
    }
}

TEST_F(TaskTest, AwaitingAnEmptyTaskBreaksItsContract)
{
    Host* host = MakeHost();
    if constexpr (Contract::kAborts)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(host->StartTask(AwaitEmpty()),
                     "precondition failed: the awaited task holds a coroutine");
    }
    else
    {
        TaskHandle handle = host->StartTask(AwaitEmpty());
        EXPECT_EQ(handle.GetStatus(), TaskStatus::Failed);  // not a default value reported as an answer
        EXPECT_EQ(handle.GetError(), "awaited an empty task");
    }
}
