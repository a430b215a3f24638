#pragma once
// Frame time as the frame loop sees it: clock time at the start of the frame, the duration of the
// frame, and the frame number. Module code reads time only through here, never the wall clock.
// The values are the running player's (its Runtime); with no player they read as zero.

namespace Quorvane::Engine {

// What the time facility holds for one runtime.
struct TimeState
{
    double now = 0.0;
    float delta = 0.0f;
    long long frame = 0;
};

class Time
{
public:
    // Seconds of clock time since the player started, at the start of the current frame.
    static double Now();
    // Duration of the current frame in seconds.
    static float DeltaTime();
    // Frames begun so far; the first frame is frame 1.
    static long long FrameCount();

    // Set by the frame loop at the start of every frame.
    static void BeginFrame(double now, float delta, long long frame);
};

}  // namespace Quorvane::Engine
