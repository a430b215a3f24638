#pragma once
// A gaze button: when the gaze ray enters its object the ring in the middle of the view grows and
// fills; once the gaze has rested on it for longer than the threshold (1 s) the button fires its
// callback, shrinks the ring and waits for the gaze to leave and come back.

#include <functional>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "module/utility/MulticastEvent.h"
#include "module/vr/VRTrigger.h"

namespace Quorvane::Module::VR {

class VRGazeEvent : public VRTrigger
{
public:
    enum class State
    {
        Exit = 0,
        Enter = 1,
    };

    static constexpr int mVibrateMilliseconds = 30;
    static constexpr float mTweenSeconds = 0.5f;
    static constexpr float mIdleCircleScale = 0.3f;

    // Makes the object a gaze button whose trigger calls `callback`; stays off without a ring.
    void TurnOn(std::function<void()> callback);
    void TurnOff() {}
    void OnPointerClick() override {}

    void ChangeState(State state) { mGazeState = state; }
    void UpdateStartTime(float time) { mGazeTriggerStartTime = time; }
    void UpdateGazeCircleScale(Engine::Vector3 scale);
    void UpdateGazeCircleFillAmount(float amount);
    void ExecuteGazeEvent();

    void OnPointerEnter() override;
    void OnPointerExit() override;

    bool IsTurnedOn() const { return mTransform.Get() != nullptr; }
    State GetGazeState() const { return mGazeState; }
    float GetGazeTriggerStartTime() const { return mGazeTriggerStartTime; }
    float GetGazeTriggerThreshold() const { return mGazeTriggerThreshold; }
    Engine::Image* GetGazeCircle() const { return mVRGazeCircle.Get(); }

protected:
    void Update() override;
    void OnDisable() override { OnPointerExit(); }

private:
    static float Now();

    std::unique_ptr<Utility::MulticastEvent<>> mOnGazeTriggeredEvent;
    Engine::Ref<Engine::Transform> mTransform;
    Engine::Ref<Engine::Image> mVRGazeCircle;
    State mGazeState = State::Exit;
    float mGazeTriggerThreshold = 1.0f;
    float mGazeTriggerStartTime = 0.0f;
};

}  // namespace Quorvane::Module::VR
