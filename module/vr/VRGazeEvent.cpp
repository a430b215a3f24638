/*
 * Turns a long enough look at an object into a callback, with a ring showing the progress. TurnOn
 * supplies the callback and the ring, and Update does nothing unless IsTurnedOn holds. Enter
 * stamps the start time, Update fills the ring from the time elapsed and fires past the threshold,
 * and exit clears the progress, so looking away and back starts from zero.
 */
#include "module/vr/VRGazeEvent.h"

#include "engine/runtime/Device.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/xr/XRSettings.h"
#include "module/vr/VRResourcesSearcher.h"

namespace Quorvane::Module::VR {

using namespace Engine;

float VRGazeEvent::Now() { return static_cast<float>(Time::Now()); }

void VRGazeEvent::TurnOn(std::function<void()> callback)
{
    Image* circle = VRResourcesSearcher::Instance()->Circle();
    if (circle == nullptr)
    {
        Log::Error("[VRGazeEvent.TurnOn] We have found a target but it doesn't have an image component.");
        return;
    }
    if (!mOnGazeTriggeredEvent)
    {
        mOnGazeTriggeredEvent = std::make_unique<Utility::MulticastEvent<>>();
    }
    // Keeps one callback per target: arming it again replaces the old one.
    mOnGazeTriggeredEvent->Clear();
    mOnGazeTriggeredEvent->Add(this, "callback", [callback = std::move(callback)] {
        if (callback)
        {
            callback();
        }
    });
    mVRGazeCircle = circle;
    mTransform = &GetTransform();
}

void VRGazeEvent::UpdateGazeCircleScale(Vector3 scale)
{
    if (Image* circle = mVRGazeCircle.Get())
    {
        // Ends a running scale first, so the shrink from an exit and the growth from an enter
        // don't pull the ring both ways.
        TweenEngine::StopAll(&circle->GetSceneObject());
        TweenEngine::ScaleTo(circle->GetSceneObject(), scale, mTweenSeconds);
    }
}

void VRGazeEvent::UpdateGazeCircleFillAmount(float amount)
{
    if (Image* circle = mVRGazeCircle.Get())
    {
        circle->SetFillAmount(amount);
    }
}

void VRGazeEvent::ExecuteGazeEvent()
{
    if (mOnGazeTriggeredEvent)
    {
        mOnGazeTriggeredEvent->Invoke();
    }
}

void VRGazeEvent::OnPointerEnter()
{
    // In the stereo view the phone sits in the headset, so the buzz is only for the flat view.
    if (!XRSettings::IsRendering())
    {
        Device::Vibrate(mVibrateMilliseconds);
    }
    TweenEngine::PunchPosition(GetSceneObject(), Vector3(0.0f, 0.1f, 0.0f), mTweenSeconds);
    ChangeState(State::Enter);
    UpdateGazeCircleScale(Vector3::One());
    UpdateStartTime(Now());
}

void VRGazeEvent::OnPointerExit()
{
    ChangeState(State::Exit);
    UpdateGazeCircleFillAmount(0.0f);
    UpdateGazeCircleScale(Vector3::One() * mIdleCircleScale);
    UpdateStartTime(0.0f);
}

void VRGazeEvent::Update()
{
    if (!IsTurnedOn() || mGazeState != State::Enter)
    {
        return;
    }
    // Taken before OnPointerExit resets the start time, so the last fill still uses this look's
    // duration. With a threshold of 2, for example, 0.5 seconds fills a quarter of the ring.
    const float elapsed = Now() - mGazeTriggerStartTime;
    if (elapsed > mGazeTriggerThreshold)
    {
        // Leaves Enter before the callback runs, so one look fires once: later updates return
        // early until the next enter.
        ChangeState(State::Exit);
        ExecuteGazeEvent();
        OnPointerExit();
    }
    // After a trigger the ring stays full (at the idle scale) until the next enter or exit.
    UpdateGazeCircleFillAmount(elapsed / mGazeTriggerThreshold);
}

}  // namespace Quorvane::Module::VR
