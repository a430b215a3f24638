#pragma once
// Keeps the waits of suspended tasks and resumes those whose wait is over, once per frame, in the
// order they began waiting. A wait begun in a frame (in an Update or in the task pass itself) is
// looked at from the next frame on.

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Task.h"

namespace Quorvane::Engine {

class TaskScheduler
{
public:
    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler of the running player (tasks' waits register here); none without one.
    static TaskScheduler* Current();
    static void SetCurrent(TaskScheduler* scheduler);

    void AddNextFrame(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle);
    void AddSeconds(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle, double until);
    void AddCondition(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle,
                      std::function<bool()> condition);

    // Resumes every wait that is over at clock time `now`.
    void RunPass(double now);
    std::size_t GetWaitingCount() const { return mWaits.size(); }

    // Resumes a suspended frame of a task on its behalf, keeping the task's bookkeeping.
    static void Resume(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle);

private:
    enum class WaitKind
    {
        NextFrame,
        Seconds,
        Condition,
    };
    struct Wait
    {
        std::shared_ptr<TaskState> state;
        std::coroutine_handle<> handle;
        WaitKind kind;
        double until = 0.0;
        std::function<bool()> condition;
        long long frame = 0;  // the frame in which the wait began
    };
    bool IsOver(const Wait& wait, double now) const;

    std::vector<Wait> mWaits;
};

}  // namespace Quorvane::Engine
