#pragma once
// One running tween: over `duration` seconds of frame time (after an optional delay) it hands an
// eased progress from 0 to 1 to its apply function. It belongs to a target object and ends
// silently when that object is destroyed. Made and driven by TweenEngine; callers keep the
// shared handle only to configure or kill it.

#include <functional>

#include "engine/scene/Ref.h"
#include "engine/tween/Easing.h"

namespace Quorvane::Engine {

class Tween
{
public:
    // eased: progress after the easing curve; linear: the plain fraction of the duration.
    using Apply = std::function<void(float eased, float linear)>;

    Tween(Object* target, float duration, Apply apply);

    Tween& SetEase(EaseType ease);
    Tween& SetDelay(float seconds);
    // Runs once when the delay is over, before the first apply (start values are read here).
    Tween& OnStart(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween; with complete, it first jumps to its end value and runs its completion.
    void Kill(bool complete = false);

    bool IsAlive() const { return !mDone; }
    bool HasTarget() const { return mHasTarget; }
    // Null for a tween without target and once the target was destroyed.
    Object* GetTarget() const { return mTarget.Get(); }
    float GetDuration() const { return mDuration; }

private:
    friend class TweenEngine;

    // Advances by one frame; false once the tween has ended.
    bool Advance(float delta);
    void Begin();
    void Complete();

    Ref<Object> mTarget;
    bool mHasTarget;
    float mDuration;
    float mDelay = 0.0f;
    float mElapsed = 0.0f;
    EaseType mEase = Easing::kDefault;
    Apply mApply;
    std::function<void()> mOnStart;
    std::function<void()> mOnComplete;
    bool mStarted = false;
    bool mDone = false;
};

}  // namespace Quorvane::Engine
