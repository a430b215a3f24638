/*
 * Queues posted tasks for a worker thread and records static calls. PostToInterfaceThread stamps a
 * task with the current frame and time, RunInterfaceThread takes tasks in order and publishes the
 * stamp of the one it runs, and CallStaticMethod copies that stamp into its record. One mutex
 * guards this shared state, but tasks and the listener run with it released.
 */
#include "engine/android/DesktopJavaBridge.h"

#include "engine/runtime/Time.h"

namespace Quorvane::Engine {

// The thread can start here because mThread is the last member declared, so the mutex, conditions
// and queue already exist.
DesktopJavaBridge::DesktopJavaBridge() : mThread([this] { RunInterfaceThread(); }) {}

// Tasks still queued run before the join returns, since the loop exits on an empty queue.
DesktopJavaBridge::~DesktopJavaBridge()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
    if (JavaBridge::Current() == this)
    {
        JavaBridge::SetCurrent(nullptr);
    }
}

JavaValue DesktopJavaBridge::ReadStaticField(const std::string& /*className*/,
                                             const std::string& /*fieldName*/)
{
    // The one static field the module reads is the running activity.
    return JavaValue::Object("activity");
}

void DesktopJavaBridge::CallStaticMethod(const std::string& className, const std::string& methodName,
                                         const std::vector<JavaValue>& arguments)
{
    BridgeCall call{className, methodName, arguments, 0, 0.0};
    CallListener listener;
    {
        std::lock_guard lock(mMutex);
        call.frame = mRunningFrame;
        call.time = mRunningTime;
        mCalls.push_back(call);
        listener = mListener;
    }
    if (listener)
    {
        listener(call);
    }
}

void DesktopJavaBridge::PostToInterfaceThread(const JavaValue& /*target*/, const std::string& /*method*/,
                                              std::function<void()> task)
{
    {
        std::lock_guard lock(mMutex);
        mTasks.emplace_back(std::move(task), std::make_pair(Time::FrameCount(), Time::Now()));
    }
    mWake.notify_one();
}

void DesktopJavaBridge::SetCallListener(CallListener listener)
{
    std::lock_guard lock(mMutex);
    mListener = std::move(listener);
}

// Must not be called from a posted task: mBusy stays true until that task returns, so the wait
// would not end.
void DesktopJavaBridge::WaitIdle()
{
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mTasks.empty() && !mBusy; });
}

std::vector<BridgeCall> DesktopJavaBridge::GetCalls() const
{
    std::lock_guard lock(mMutex);
    return mCalls;
}

void DesktopJavaBridge::ClearCalls()
{
    std::lock_guard lock(mMutex);
    mCalls.clear();
}

void DesktopJavaBridge::RunInterfaceThread()
{
    std::unique_lock lock(mMutex);
    while (true)
    {
        mWake.wait(lock, [this] { return mStopping || !mTasks.empty(); });
        if (mTasks.empty())
        {
            if (mStopping)
            {
                return;
            }
            continue;
        }
        auto [task, stamp] = std::move(mTasks.front());
        mTasks.pop_front();
        // Covers the time when the queue is already empty but its last task is still running, so
        // WaitIdle keeps waiting.
        mBusy = true;
        mRunningFrame = stamp.first;
        mRunningTime = stamp.second;
        // Released because the task may post more work or make static calls, and both lock this
        // mutex.
        lock.unlock();
        task();
        lock.lock();
        mBusy = false;
        if (mTasks.empty())
        {
            mIdle.notify_all();
        }
    }
}

}  // namespace Quorvane::Engine
