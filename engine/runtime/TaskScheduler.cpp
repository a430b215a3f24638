#include "engine/runtime/TaskScheduler.h"

#include <string>

#include "engine/runtime/Contract.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

namespace Quorvane::Engine {

TaskScheduler::TaskScheduler() = default;

TaskScheduler::~TaskScheduler()
{
    Runtime* runtime = Runtime::Current();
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
    status = TaskStatus::Stopped;
    ReleaseFrameIfDone();
}

void TaskState::ReleaseFrameIfDone()
{
    if (executing == 0 && status != TaskStatus::Running && root)
    {
        std::coroutine_handle<> frame = std::exchange(root, {});
        frame.destroy();
    }
}

void TaskState::Fail(const std::string& what)
{
    if (status != TaskStatus::Running)
    {
        return;
    }
    status = TaskStatus::Failed;
    error = what;
    Log::Error("[Task] A task failed: " + what);
    ReleaseFrameIfDone();
}

void TaskDetail::ReportEmpty()
{
    Contract::Broken("Task::operator co_await", "the awaited task holds a coroutine");
}

void TaskDetail::PromiseBase::FinishRoot() noexcept
{
    if (!state)
    {
        return;
    }
    if (!exception)
    {
        if (state->status == TaskStatus::Running)
        {
            state->status = TaskStatus::Finished;
        }
        return;
    }
    std::string what = "unknown error";
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& error)
    {
        what = error.what();
    }
    catch (...)
    {
    }
    // The frame is still on the stack (final suspend): Resume frees it when it returns.
    state->Fail(what);
}

namespace {

// The scheduler a wait registers with. Without one the wait could never end, so the task
// fails instead of staying Running for ever.
TaskScheduler* SchedulerFor(const std::shared_ptr<TaskState>& state, std::string_view awaitable)
{
    if (!Contract::Holds(state != nullptr, awaitable, "the task was started on a behaviour"))
    {
        return nullptr;
    }
    if (state->status != TaskStatus::Running)
    {
        return nullptr;
    }
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!Contract::Holds(scheduler != nullptr, awaitable, "scheduler != nullptr"))
    {
        state->Fail("a wait began without a task scheduler");
        return nullptr;
    }
    return scheduler;
}

}  // namespace

void NextFrame::Schedule(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle)
{
    if (TaskScheduler* scheduler = SchedulerFor(state, "NextFrame::Schedule"))
    {
        scheduler->AddNextFrame(state, handle);
    }
}

void WaitSeconds::Schedule(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle,
                           double seconds)
{
    if (TaskScheduler* scheduler = SchedulerFor(state, "WaitSeconds::Schedule"))
    {
        scheduler->AddSeconds(state, handle, Time::Now() + seconds);
    }
}

void WaitUntil::Schedule(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle,
                         std::function<bool()> condition)
{
    if (TaskScheduler* scheduler = SchedulerFor(state, "WaitUntil::Schedule"))
    {
        scheduler->AddCondition(state, handle, std::move(condition));
    }
}

}  // namespace Quorvane::Engine
