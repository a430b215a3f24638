#pragma once
// Where the frame loop gets its time from. A fixed clock advances one step per frame (tests,
// scripted player, benchmarks: a 15 s wait costs frames, not waiting); the real clock follows the
// wall clock (interactive player).

#include <chrono>

namespace Quorvane::Engine {

class Clock
{
public:
    virtual ~Clock() = default;
    // Clock time in seconds for the frame about to start; called once per frame.
    virtual double NextFrameTime() = 0;
    // True when a frame lasts a fixed step whatever the wall clock does.
    virtual bool IsFixedStep() const { return false; }
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(double step = 1.0 / 60.0) : mStep(step) {}
    double NextFrameTime() override
    {
        // The first frame starts one step in, so every frame, the first included, lasts one step.
        ++mFrames;
        return static_cast<double>(mFrames) * mStep;
    }
    double GetStep() const { return mStep; }
    bool IsFixedStep() const override { return true; }

private:
    double mStep;
    long long mFrames = 0;
};

class RealClock : public Clock
{
public:
    RealClock() : mStart(std::chrono::steady_clock::now()) {}
    double NextFrameTime() override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    }

private:
    std::chrono::steady_clock::time_point mStart;
};

}  // namespace Quorvane::Engine
