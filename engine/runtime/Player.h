#pragma once
// The frame loop. One Step is one frame, always in this order: deliver the host calls that arrived
// since the last frame; sample input; Start for new behaviours; Update; resume tasks whose wait is
// over; LateUpdate; render; end-of-frame destroys. The clock is injected. The player owns the
// Runtime that every static facility reaches while it runs.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/runtime/FrameRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TaskScheduler.h"
#include "engine/scene/Scene.h"

namespace Quorvane::Engine {

class Player
{
public:
    explicit Player(std::unique_ptr<Clock> clock = std::make_unique<FixedClock>());
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The running player; there is one per process at a time.
    static Player& Current();
    static bool HasCurrent();

    Scene& GetScene() { return mScene; }
    Runtime& GetRuntime() { return mRuntime; }
    TaskScheduler& GetScheduler() { return mRuntime.GetScheduler(); }

    void Step();
    void RunFrames(int frames);
    // Runs frames until `seconds` more seconds of clock time have passed.
    void RunSeconds(double seconds);
    // Runs frames until the condition holds (checked before each frame); false after `maxFrames`.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);

    // The host calls an entry method by name on a scene object; safe from any thread. Delivered on
    // the main thread at the start of the next frame.
    void SendHostMessage(std::string objectName, std::string method, std::string argument);
    // True when an active object of that name has a behaviour with that entry method.
    bool HasHostMethod(const std::string& objectName, const std::string& method) const;

    void SetRenderer(FrameRenderer* renderer) { mRenderer = renderer; }
    FrameRenderer* GetRenderer() const { return mRenderer; }

    // Real time a frame may wait for file reads in flight, so that a fixed-step frame is not over
    // before a local read had a chance to end (default: 250 ms for a fixed-step clock, none for the
    // wall clock). Spent only while reads are queued or running.
    void SetFileReadWait(std::chrono::milliseconds wait) { mFileReadWait = wait; }

    long long GetFrameCount() const { return mFrame; }
    double GetTime() const { return mNow; }

private:
    struct HostMessage
    {
        std::string objectName;
        std::string method;
        std::string argument;
    };
    void DeliverHostMessages();

    // First member: made before and gone after everything that reaches it.
    Runtime mRuntime;
    std::unique_ptr<Clock> mClock;
    Scene mScene;
    FrameRenderer* mRenderer = nullptr;
    std::chrono::milliseconds mFileReadWait{0};
    long long mFrame = 0;
    double mNow = 0.0;
    std::mutex mHostMutex;
    std::vector<HostMessage> mHostMessages;
};

}  // namespace Quorvane::Engine
