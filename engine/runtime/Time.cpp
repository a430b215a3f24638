/*
 * Frame time is kept in the current Runtime, and each getter looks it up again. Without a Runtime,
 * reads give a zeroed TimeState, while BeginFrame reports the missing Runtime and stores nothing.
 */
#include "engine/runtime/Time.h"

#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

namespace {
TimeState Read()
{
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->GetTime() : TimeState{};
}
}  // namespace

double Time::Now() { return Read().now; }
float Time::DeltaTime() { return Read().delta; }
long long Time::FrameCount() { return Read().frame; }

void Time::BeginFrame(double now, float delta, long long frame)
{
    if (Runtime* runtime = Runtime::Current())
    {
        runtime->GetTime() = TimeState{now, delta, frame};
        return;
    }
    Runtime::ReportMissing("Time");
}

}  // namespace Quorvane::Engine
