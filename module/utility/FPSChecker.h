#pragma once
// Small timed tasks for other parts: call back after a number of frames or seconds (a stall),
// or measure the frame rate in short intervals until it exceeds a wanted rate. Every started
// task runs on the checker and holds its own state; any number may run at once. They stop
// when the checker's scene object is disabled or destroyed.

#include <functional>

#include "engine/runtime/Task.h"
#include "module/core/Singleton.h"

namespace Quorvane::Module::FPS {

class FPSChecker : public Singleton<FPSChecker>
{
public:
    using Callback = std::function<void()>;

    void Stall(int frameCount, Callback callback);
    void Stall(float time, Callback callback);
    void Stall(double time, Callback callback) { Stall(static_cast<float>(time), std::move(callback)); }
    void Examine(float destination, Callback callback);

    Engine::Task<> ExecuteStall(int frameCount, Callback callback);
    Engine::Task<> ExecuteStall(float time, Callback callback);
    Engine::Task<> ExamineFPS(float destination, Callback callback);

    void InvokeCallback(const Callback& callback);

    // Length of one measuring interval, seconds.
    float mRefreshTime = 0.1f;
};

}  // namespace Quorvane::Module::FPS
