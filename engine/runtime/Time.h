#pragma once
// Frame time as the frame loop sees it: clock time at the start of the frame, the duration of the
// frame, and the frame number. Module code reads time only through here, never the wall clock.

namespace Quorvane::Engine {

class Time
{
public:
    // Seconds of clock time since the player started, at the start of the current frame.
    static double Now() { return sState.now; }
    // Duration of the current frame in seconds.
    static float DeltaTime() { return sState.delta; }
    // Frames begun so far; the first frame is frame 1.
    static long long FrameCount() { return sState.frame; }

    // Set by the frame loop at the start of every frame.
    static void BeginFrame(double now, float delta, long long frame)
    {
        sState.now = now;
        sState.delta = delta;
        sState.frame = frame;
    }

private:
    struct State
    {
        double now;
        float delta;
        long long frame;
    };
    static inline State sState{0.0, 0.0f, 0};
};

}  // namespace Quorvane::Engine
