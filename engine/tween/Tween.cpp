/*
 * Runs one tween through waiting, started and done. Advance adds frame time, calls Begin once the
 * delay has passed, then applies progress until the duration is used up and Complete takes over.
 * Kill can take the same Begin and Complete path early, and once mDone is set neither does
 * anything more.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

namespace Quorvane::Engine {

Tween::Tween(Object* target, float duration, Apply apply)
    : mTarget(target),
      mHasTarget(target != nullptr),
      mDuration(std::max(0.0f, duration)),
      mApply(std::move(apply))
{
}

Tween& Tween::SetEase(EaseType ease)
{
    mEase = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    mDelay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback)
{
    mOnStart = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    mOnComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete)
{
    if (mDone)
    {
        return;
    }
    if (complete && (!mHasTarget || mTarget))
    {
        // A tween killed while still waiting must run its start callback first, since the apply
        // function may depend on it.
        Begin();
        Complete();
        return;
    }
    mDone = true;
}

bool Tween::Advance(float delta)
{
    if (mDone)
    {
        return false;
    }
    if (mHasTarget && !mTarget)
    {
        mDone = true;
        return false;
    }
    mElapsed += delta;
    if (mElapsed < mDelay)
    {
        return true;
    }
    Begin();
    const float running = mElapsed - mDelay;
    // A zero duration ends here on the first frame after the delay, so the division below never
    // sees zero.
    if (running >= mDuration)
    {
        Complete();
        return false;
    }
    const float linear = running / mDuration;
    if (mApply)
    {
        mApply(Easing::Evaluate(mEase, linear), linear);
    }
    return !mDone;
}

void Tween::Begin()
{
    if (mStarted)
    {
        return;
    }
    mStarted = true;
    if (mOnStart)
    {
        mOnStart();
    }
}

void Tween::Complete()
{
    // Set before the callbacks, so a Kill from inside them returns at once.
    mDone = true;
    if (mApply)
    {
        mApply(1.0f, 1.0f);
    }
    if (mOnComplete)
    {
        auto callback = std::move(mOnComplete);
        mOnComplete = nullptr;
        callback();
    }
}

}  // namespace Quorvane::Engine
