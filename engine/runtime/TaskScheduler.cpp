/*
 * Suspended coroutines are parked here as waits until RunPass brings them back. A co_await reaches
 * one of the Schedule functions, which finds the active scheduler through the current Runtime and
 * adds a wait stamped with the frame number. Resume counts the task as executing while its code
 * runs, and its frame is freed only once that count is zero and the status is no longer Running.
 * RunPass therefore checks the status before using a stored handle, whose frame may already be
 * gone.
 */
#include "engine/runtime/TaskScheduler.h"

#include <string>

#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

namespace Quorvane::Engine {

TaskScheduler::TaskScheduler() = default;

TaskScheduler::~TaskScheduler()
{
    Runtime* runtime = Runtime::Current();
    // Clears the slot only while it still names this scheduler, so destroying a replaced one
    // leaves its successor active.
    if (runtime != nullptr && runtime->GetActiveScheduler() == this)
    {
        runtime->SetActiveScheduler(nullptr);
    }
}

TaskScheduler* TaskScheduler::Current()
{
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->GetActiveScheduler() : nullptr;
}

void TaskScheduler::SetCurrent(TaskScheduler* scheduler)
{
    if (Runtime* runtime = Runtime::Current())
    {
        runtime->SetActiveScheduler(scheduler);
        return;
    }
    if (scheduler != nullptr)
    {
        Runtime::ReportMissing("TaskScheduler");
    }
}

void TaskScheduler::AddNextFrame(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle)
{
    mWaits.push_back({state, handle, WaitKind::NextFrame, 0.0, {}, Time::FrameCount()});
}

void TaskScheduler::AddSeconds(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle,
                               double until)
{
    mWaits.push_back({state, handle, WaitKind::Seconds, until, {}, Time::FrameCount()});
}

void TaskScheduler::AddCondition(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle,
                                 std::function<bool()> condition)
{
    mWaits.push_back({state, handle, WaitKind::Condition, 0.0, std::move(condition), Time::FrameCount()});
}

bool TaskScheduler::IsOver(const Wait& wait, double now) const
{
    switch (wait.kind)
    {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return now >= wait.until;
        case WaitKind::Condition:
            return wait.condition();
    }
    return true;
}

void TaskScheduler::RunPass(double now)
{
    // Waits added while this pass runs belong to the next frame.
    std::vector<Wait> waits;
    waits.swap(mWaits);
    std::vector<Wait> keep;
    for (std::size_t i = 0; i < waits.size(); ++i)
    {
        Wait& wait = waits[i];
        if (wait.state->status != TaskStatus::Running)
        {
            continue;
        }
        // A wait stamped in frame 10 is kept by frame 10's pass and first tested in frame 11. The
        // frame test comes first, so a condition is not called before then.
        if (wait.frame >= Time::FrameCount() || !IsOver(wait, now))
        {
            keep.push_back(std::move(wait));
            continue;
        }
        Resume(wait.state, wait.handle);
    }
    // Keep the order in which tasks began waiting: older waits first.
    keep.insert(keep.end(), std::make_move_iterator(mWaits.begin()), std::make_move_iterator(mWaits.end()));
    mWaits.swap(keep);
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle)
{
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the task may drop the last other reference
    std::shared_ptr<TaskState> hold = state;
    ++hold->executing;
    handle.resume();
    --hold->executing;
    hold->ReleaseFrameIfDone();
}

// --- Task pieces that need the scheduler -------------------------------------------------------

void TaskState::Stop()
{
    if (status != TaskStatus::Running)
    {
        return;
    }
    // When a task stops itself, executing is above zero and its frame must outlive this call;
    // Resume then frees it after control returns.
    status = TaskStatus::Stopped;
    ReleaseFrameIfDone();
}

void TaskState::ReleaseFrameIfDone()
{
    if (executing == 0 && status != TaskStatus::Running && root)
    {
        // Emptying root first means a nested or later call finds no frame to destroy twice. Tasks
        // being awaited live inside the root frame, so their frames go with it.
        std::coroutine_handle<> frame = std::exchange(root, {});
        frame.destroy();
    }
}

void TaskDetail::PromiseBase::FinishRoot() noexcept
{
    if (!state)
    {
        return;
    }
    if (exception)
    {
        // The message can only be reached by rethrowing, and the catch-all keeps other thrown
        // types from leaving this noexcept function and terminating the program.
        try
        {
            std::rethrow_exception(exception);
        }
        catch (const std::exception& error)
        {
            Log::Error(std::string("[Task] A task failed: ") + error.what());
        }
        catch (...)
        {
            Log::Error("[Task] A task failed with an unknown error");
        }
    }
    // A task that stopped itself and then ran to its end stays Stopped.
    if (state->status == TaskStatus::Running)
    {
        state->status = TaskStatus::Finished;
    }
}

void NextFrame::Schedule(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle)
{
    TaskScheduler* scheduler = TaskScheduler::Current();
    // A task stopped while its own code runs gets no wait here; it suspends and Resume then frees
    // its frame.
    if (state && scheduler != nullptr && state->status == TaskStatus::Running)
    {
        scheduler->AddNextFrame(state, handle);
    }
}

void WaitSeconds::Schedule(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle,
                           double seconds)
{
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (state && scheduler != nullptr && state->status == TaskStatus::Running)
    {
        // Counted from the start of the current frame: with Now() at 12.0 and 0.5 seconds asked,
        // the wait ends in the first later pass whose time is at least 12.5.
        scheduler->AddSeconds(state, handle, Time::Now() + seconds);
    }
}

void WaitUntil::Schedule(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle,
                         std::function<bool()> condition)
{
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (state && scheduler != nullptr && state->status == TaskStatus::Running)
    {
        scheduler->AddCondition(state, handle, std::move(condition));
    }
}

}  // namespace Quorvane::Engine
