#pragma once
// Resumable tasks as C++20 coroutines. A task is started on a behaviour (Behaviour::StartTask),
// runs at once until its first wait and is then resumed by the frame loop after Update. It can
// wait for the next frame, for seconds of clock time, for a condition (checked first, so one that
// already holds costs no frame) or for another task, which may yield a value.
//
// Tasks take their parameters by value: a reference parameter dangles after the first wait. After
// every wait a task checks the Refs it uses before touching them.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quorvane::Engine {

// Running until its body returns (Finished), raises an error nobody in it caught (Failed, the
// error logged once) or it is stopped with its behaviour (Stopped). Each end is final.
enum class TaskStatus
{
    Running,
    Finished,
    Stopped,
    Failed,
};

// Shared by a started task, its handles and the scheduler's wait entries.
struct TaskState
{
    TaskStatus status = TaskStatus::Running;
    std::coroutine_handle<> root;
    int executing = 0;  // > 0 while the task's code is on the stack
    std::string error;  // what made it fail
    void Stop();
    // Ends a running task as failed and logs why, once.
    void Fail(const std::string& what);
    // Destroys the coroutine frames once the task is neither running code nor already freed.
    void ReleaseFrameIfDone();
};

// A view of a started task: its status, and a way to stop it.
class TaskHandle
{
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<TaskState> state) : mState(std::move(state)) {}

    TaskStatus GetStatus() const { return mState ? mState->status : TaskStatus::Stopped; }
    bool IsRunning() const { return GetStatus() == TaskStatus::Running; }
    bool IsFailed() const { return GetStatus() == TaskStatus::Failed; }
    // The failure's message; empty unless the task failed.
    std::string GetError() const { return mState ? mState->error : std::string(); }
    void Stop()
    {
        if (mState)
        {
            mState->Stop();
        }
    }

private:
    std::shared_ptr<TaskState> mState;
};

namespace TaskDetail {

// Reports the broken precondition of awaiting an empty task.
void ReportEmpty();

struct PromiseBase
{
    std::coroutine_handle<> continuation;
    std::shared_ptr<TaskState> state;
    std::exception_ptr exception;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept
        {
            PromiseBase& promise = handle.promise();
            if (promise.continuation)
            {
                return promise.continuation;
            }
            promise.FinishRoot();
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { exception = std::current_exception(); }
    // A root task ended: record it and log a failure that nobody above could catch.
    void FinishRoot() noexcept;
};

template <typename T>
struct Promise : PromiseBase
{
    std::optional<T> value;
    template <typename U>
    void return_value(U&& result)
    {
        value.emplace(std::forward<U>(result));
    }
};

template <>
struct Promise<void> : PromiseBase
{
    void return_void() {}
};

}  // namespace TaskDetail

template <typename T = void>
class [[nodiscard]] Task
{
public:
    struct promise_type : TaskDetail::Promise<T>
    {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : mHandle(handle) {}
    Task(Task&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return static_cast<bool>(mHandle); }

    // Hands the coroutine frame over to a root task state (used by Behaviour::StartTask).
    Handle Release() { return std::exchange(mHandle, {}); }

    // Awaiting a task runs it inside the awaiting task; the awaiter resumes when it finishes.
    struct Awaiter
    {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename ParentPromise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<ParentPromise> parent) noexcept
        {
            child.promise().continuation = parent;
            child.promise().state = parent.promise().state;
            return child;
        }
        T await_resume()
        {
            if (!child)
            {
                // An empty task has no result to give: the awaiter fails rather than go on.
                TaskDetail::ReportEmpty();
                throw std::logic_error("awaited an empty task");
            }
            if (child.promise().exception)
            {
                std::rethrow_exception(child.promise().exception);
            }
            if constexpr (!std::is_void_v<T>)
            {
                return std::move(*child.promise().value);
            }
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{mHandle}; }

private:
    void Reset()
    {
        if (mHandle)
        {
            mHandle.destroy();
            mHandle = {};
        }
    }
    Handle mHandle;
};

// Waits until the next frame's task pass.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const
    {
        Schedule(handle.promise().state, handle);
    }
    void await_resume() const noexcept {}
    static void Schedule(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle);
};

// Waits until at least `seconds` of clock time have passed.
struct WaitSeconds
{
    double seconds = 0.0;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const
    {
        Schedule(handle.promise().state, handle, seconds);
    }
    void await_resume() const noexcept {}
    static void Schedule(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle,
                         double seconds);
};

// Waits until a condition holds; checked at once and then once per frame.
struct WaitUntil
{
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const
    {
        Schedule(handle.promise().state, handle, condition);
    }
    void await_resume() const noexcept {}
    static void Schedule(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle,
                         std::function<bool()> condition);
};

}  // namespace Quorvane::Engine
