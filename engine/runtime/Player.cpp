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

namespace {
Player* gCurrentPlayer = nullptr;
}

Player::Player(std::unique_ptr<Clock> clock) : mClock(std::move(clock))
{
    assert(gCurrentPlayer == nullptr && "Player: only one player runs at a time");
    gCurrentPlayer = this;
    TaskScheduler::SetCurrent(&mScheduler);
    Time::BeginFrame(0.0, 0.0f, 0);
}

Player::~Player()
{
    mScene.Clear();
    NetworkSession::Instance().DiscardAll();
    TweenEngine::Clear();
    TaskScheduler::SetCurrent(nullptr);
    // Targets kept for later passes belong to this session: the next player starts clean.
    if (GraphicsDevice::IsAlive())
    {
        GraphicsDevice::Get()->GetTargetPool().Trim();
    }
    gCurrentPlayer = nullptr;
}

Player& Player::Current()
{
    assert(gCurrentPlayer != nullptr && "Player::Current: no player is running");
    return *gCurrentPlayer;
}

bool Player::HasCurrent() { return gCurrentPlayer != nullptr; }

void Player::Step()
{
    double now = mClock->NextFrameTime();
    auto delta = static_cast<float>(now - mNow);
    mNow = now;
    ++mFrame;
    Time::BeginFrame(now, delta, mFrame);

    DeliverHostMessages();
    Input::BeginFrame();
    NetworkSession::Instance().Poll();
    mScene.RunStarts();
    mScene.RunUpdates();
    TweenEngine::Update(delta);
    mScheduler.RunPass(now);
    mScene.RunLateUpdates();
    if (mRenderer != nullptr)
    {
        Scene::Guard("Render", [this] { mRenderer->RenderFrame(); });
    }
    mScene.FlushDestroys();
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
