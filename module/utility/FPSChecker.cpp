/*
 * Runs callbacks later as tasks: after a number of frames, after a number of seconds, or once the
 * measured frame rate exceeds a given value. The public methods move the callback into a coroutine
 * and start it, and the coroutines call it through InvokeCallback, which ignores an empty one.
 */
#include "module/utility/FPSChecker.h"

#include "engine/runtime/Time.h"

namespace Quorvane::Module::FPS {

void FPSChecker::Stall(int frameCount, Callback callback)
{
    StartTask(ExecuteStall(frameCount, std::move(callback)));
}

void FPSChecker::Stall(float time, Callback callback) { StartTask(ExecuteStall(time, std::move(callback))); }

void FPSChecker::Examine(float destination, Callback callback)
{
    StartTask(ExamineFPS(destination, std::move(callback)));
}

// The callback is taken by value because the coroutine outlasts the call that created it; a
// reference could dangle after the first wait.
Engine::Task<> FPSChecker::ExecuteStall(int frameCount, Callback callback)
{
    // A count of zero or less waits for no frame.
    for (int counter = 0; counter < frameCount; ++counter)
    {
        co_await Engine::NextFrame{};
    }
    InvokeCallback(callback);
}

Engine::Task<> FPSChecker::ExecuteStall(float time, Callback callback)
{
    co_await Engine::WaitSeconds{time};
    InvokeCallback(callback);
}

Engine::Task<> FPSChecker::ExamineFPS(float destination, Callback callback)
{
    // The rate is frames per second of the frame clock over one interval, measured afresh each time.
    float rate = 0.0f;
    while (rate < destination)
    {
        const long long startFrame = Engine::Time::FrameCount();
        const double startTime = Engine::Time::Now();
        co_await Engine::WaitSeconds{mRefreshTime};
        const double seconds = Engine::Time::Now() - startTime;
        const auto frames = static_cast<double>(Engine::Time::FrameCount() - startFrame);
        // 30 frames in 0.5 seconds give 60. An interval without elapsed time counts as rate 0,
        // which avoids dividing by zero.
        rate = seconds > 0.0 ? static_cast<float>(frames / seconds) : 0.0f;
        if (rate > destination)
        {
            InvokeCallback(callback);
        }
    }
}

void FPSChecker::InvokeCallback(const Callback& callback)
{
    if (callback)
    {
        callback();
    }
}

}  // namespace Quorvane::Module::FPS
