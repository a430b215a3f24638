/*
 * Drives the program frame by frame: Step advances the clock, then runs the scene, tweens, tasks
 * and renderer in a fixed order, and the Run methods repeat it. The constructor makes the player
 * reachable through its Runtime, which is where Current looks, and the destructor withdraws it
 * after clearing the scene. Host messages may arrive on another thread, so they wait in a queue
 * under a mutex until the next Step hands them out.
 */
#include "engine/runtime/Player.h"

#include <cassert>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTexturePool.h"
#include "engine/net/NetworkSession.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenEngine.h"

namespace Quorvane::Engine {

Player::Player(std::unique_ptr<Clock> clock) : mClock(std::move(clock))
{
    mRuntime.SetPlayer(this);
    if (mClock->IsFixedStep())
    {
        mFileReadWait = std::chrono::milliseconds(250);
    }
}

Player::~Player()
{
    // The scene goes first, stopping its tasks; the runtime then drops what is left untouched.
    mScene.Clear();
    // Targets kept for later passes belong to this session: the next player starts clean.
    if (GraphicsDevice::IsAlive())
    {
        GraphicsDevice::Get()->GetTargetPool().Trim();
    }
    // Cleared before the members are destroyed. The Runtime is the first member and so goes last,
    // still current but without a player.
    mRuntime.SetPlayer(nullptr);
}

Player& Player::Current()
{
    Runtime* runtime = Runtime::Current();
    assert(runtime != nullptr && runtime->GetPlayer() != nullptr && "Player::Current: no player is running");
    return *runtime->GetPlayer();
}

bool Player::HasCurrent()
{
    // A Runtime can be current without a player, so both are checked.
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr && runtime->GetPlayer() != nullptr;
}

void Player::Step()
{
    double now = mClock->NextFrameTime();
    auto delta = static_cast<float>(now - mNow);
    mNow = now;
    ++mFrame;
    // Set before anything else runs, so that all of the frame's code sees the same time.
    Time::BeginFrame(now, delta, mFrame);

    DeliverHostMessages();
    Input::BeginFrame();
    // GetNetwork makes the session on first use; asking first keeps a player without network from
    // creating one.
    if (mRuntime.HasNetwork())
    {
        mRuntime.GetNetwork().Poll();
    }
    // Waits ahead of PublishFinished, so that a read ending during the wait is still published in
    // this frame.
    if (mFileReadWait.count() > 0 && mRuntime.GetFileReader().HasWorker())
    {
        mRuntime.GetFileReader().WaitIdle(mFileReadWait);
    }
    mRuntime.GetFileReader().PublishFinished();
    mScene.RunStarts();
    RunFixedSteps(now);
    mScene.RunUpdates();
    TweenEngine::Update(delta);
    mRuntime.GetScheduler().RunPass(now);
    mScene.RunLateUpdates();
    if (mRenderer != nullptr)
    {
        Scene::Guard("Render", [this] { mRenderer->RenderFrame(); });
    }
    mScene.FlushDestroys();
}

void Player::SetFixedStep(double seconds)
{
    assert(seconds > 0.0 && "Player::SetFixedStep: the step must be positive");
    // With asserts compiled out a bad step is ignored: at zero, RunFixedSteps would gain no time
    // and run to its cap each frame.
    if (seconds > 0.0)
    {
        mFixedStep = seconds;
    }
}

// Runs each fixed step that has come due and carries the rest over. With a step of 0.02 and fixed
// time 0, a frame at 0.05 runs two steps, to 0.04, and leaves 0.01 for later, if the cap allows
// two.
void Player::RunFixedSteps(double now)
{
    // A little slack keeps float sums from losing a step that is due exactly now.
    int steps = 0;
    while (mFixedTime + mFixedStep <= now + 1e-9 && steps < kMaxFixedStepsPerFrame)
    {
        mFixedTime += mFixedStep;
        ++mFixedSteps;
        ++steps;
        mScene.RunFixedUpdates();
    }
    // Still behind after the cap: the backlog is dropped, so one long frame does not slow the
    // following ones.
    if (mFixedTime + mFixedStep <= now)
    {
        mFixedTime = now;
    }
}

void Player::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        Step();
    }
}

void Player::RunSeconds(double seconds)
{
    double until = mNow + seconds;
    // A little slack keeps float steps from costing an extra frame.
    while (mNow + 1e-9 < until)
    {
        Step();
    }
}

bool Player::RunUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (condition())
        {
            return true;
        }
        Step();
    }
    // One more check, since the last Step may have met the condition; with `maxFrames` 0 this is
    // the only one.
    return condition();
}

void Player::SendHostMessage(std::string objectName, std::string method, std::string argument)
{
    std::lock_guard lock(mHostMutex);
    mHostMessages.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

bool Player::HasHostMethod(const std::string& objectName, const std::string& method) const
{
    SceneObject* object = mScene.Find(objectName);
    if (object == nullptr)
    {
        return false;
    }
    for (Behaviour* behaviour : object->GetComponents<Behaviour>())
    {
        if (behaviour->HasHostMethod(method))
        {
            return true;
        }
    }
    return false;
}

void Player::DeliverHostMessages()
{
    std::vector<HostMessage> messages;
    {
        std::lock_guard lock(mHostMutex);
        // Taking the whole queue frees the lock before any entry method runs. A method may
        // therefore send messages itself, and those wait for the next frame.
        messages.swap(mHostMessages);
    }
    for (const HostMessage& message : messages)
    {
        SceneObject* object = mScene.Find(message.objectName);
        bool delivered = false;
        if (object != nullptr)
        {
            // An entry method may destroy its own or another receiver; each is checked before use.
            std::vector<Ref<Behaviour>> receivers;
            for (Behaviour* behaviour : object->GetComponents<Behaviour>())
            {
                receivers.emplace_back(behaviour);
            }
            for (const Ref<Behaviour>& receiver : receivers)
            {
                Behaviour* behaviour = receiver.Get();
                if (behaviour != nullptr && behaviour->HasHostMethod(message.method))
                {
                    Scene::Guard("Host call",
                                 [&] { behaviour->InvokeHostMethod(message.method, message.argument); });
                    // No break here: each behaviour with the method gets the message.
                    delivered = true;
                }
            }
        }
        if (!delivered)
        {
            Log::Warning("[Player] Host call " + message.method + " has no receiver on " +
                         message.objectName);
        }
    }
}

}  // namespace Quorvane::Engine
