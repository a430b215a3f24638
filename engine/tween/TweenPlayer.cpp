/*
 * Plays a set of tracks on one shared timeline, measured by a factor from 0 to 1 of the total
 * time. Play only sets direction and state; Update moves the factor by frame time, ApplyAll turns
 * it into each track's own progress, and Finish tells the listeners at either end. Sample sets the
 * factor directly and skips the listeners.
 */
#include "engine/tween/TweenPlayer.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Quorvane::Engine {

TweenTrack TweenTrack::Value(float from, float to, float duration, std::function<void(float)> onValue)
{
    TweenTrack track;
    track.duration = duration;
    track.apply = [from, to, onValue = std::move(onValue)](float t) {
        if (onValue)
        {
            onValue(from + (to - from) * t);
        }
    };
    return track;
}

TweenTrack TweenTrack::LocalPosition(Transform& transform, Vector3 from, Vector3 to, float duration)
{
    TweenTrack track;
    track.duration = duration;
    // The track may outlive the transform, so it holds a Ref and does nothing once that is null.
    Ref<Transform> ref(&transform);
    track.apply = [ref, from, to](float t) {
        if (Transform* target = ref.Get())
        {
            target->SetLocalPosition(from + (to - from) * t);
        }
    };
    return track;
}

TweenTrack TweenTrack::LocalScale(Transform& transform, Vector3 from, Vector3 to, float duration)
{
    TweenTrack track;
    track.duration = duration;
    Ref<Transform> ref(&transform);
    track.apply = [ref, from, to](float t) {
        if (Transform* target = ref.Get())
        {
            target->SetLocalScale(from + (to - from) * t);
        }
    };
    return track;
}

void TweenPlayer::AddTrack(TweenTrack track) { mTracks.push_back(std::move(track)); }

// The factor is kept, so reversing halfway continues from the current place. Playing towards an
// end already reached finishes on the next Update.
void TweenPlayer::Play(bool forward)
{
    mForward = forward;
    mPlaying = true;
}

void TweenPlayer::Sample(float factor)
{
    mFactor = std::clamp(factor, 0.0f, 1.0f);
    mPlaying = false;
    ApplyAll();
}

void TweenPlayer::AddOnFinished(FinishedListener listener) { mListeners.push_back(std::move(listener)); }

void TweenPlayer::RemoveAllOnFinished() { mListeners.clear(); }

void TweenPlayer::SetOnFinished(FinishedListener listener)
{
    mListeners.clear();
    mListeners.push_back(std::move(listener));
}

// Computed anew on each call, so a longer track added during play stretches the timeline under an
// unchanged factor.
float TweenPlayer::TotalTime() const
{
    float total = 0.0f;
    for (const TweenTrack& track : mTracks)
    {
        total = std::max(total, std::max(0.0f, track.delay) + std::max(0.0f, track.duration));
    }
    return total;
}

void TweenPlayer::Update()
{
    if (!mPlaying)
    {
        return;
    }
    const float total = TotalTime();
    // With no time to cover, one step spans the whole range and the play ends in this update.
    const float step = total > 0.0f ? Time::DeltaTime() / total : 1.0f;
    mFactor = std::clamp(mFactor + (mForward ? step : -step), 0.0f, 1.0f);
    ApplyAll();
    if ((mForward && mFactor >= 1.0f) || (!mForward && mFactor <= 0.0f))
    {
        Finish();
    }
}

void TweenPlayer::ApplyAll()
{
    const float now = mFactor * TotalTime();
    for (const TweenTrack& track : mTracks)
    {
        if (!track.apply)
        {
            continue;
        }
        // Example: with a total of 0.5 s, factor 0.5 is 0.25 s; a track with delay 0.2 and
        // duration 0.3 is then at about 0.17. A track without duration switches from 0 to 1 at its
        // delay.
        const float local =
            track.duration > 0.0f ? (now - track.delay) / track.duration : (now >= track.delay ? 1.0f : 0.0f);
        // Clamping means a waiting track is applied with 0 and an arrived one with 1 on every
        // pass.
        track.apply(Easing::Evaluate(track.ease, std::clamp(local, 0.0f, 1.0f)));
    }
}

void TweenPlayer::Finish()
{
    // Cleared before the listeners run, so a Play called by one of them stays in force.
    mPlaying = false;
    // A copy: a listener may replace the listeners or start the next play.
    const auto listeners = mListeners;
    for (const auto& listener : listeners)
    {
        if (listener)
        {
            listener();
        }
    }
}

}  // namespace Quorvane::Engine
