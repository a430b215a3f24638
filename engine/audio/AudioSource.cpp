/*
 * Tracks a playing position without producing sound. Play starts it at zero, Update advances it by
 * the frame time until the clip ends or wraps, and Stop resets it; SetClip and OnDisable go
 * through Stop too.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <cstdio>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Engine {

namespace {

std::string Describe(const AudioClip& clip)
{
    char facts[96];
    std::snprintf(facts, sizeof(facts), " (%.2f s, %d Hz, %d channel%s)", clip.GetLength(),
                  clip.GetFrequency(), clip.GetChannels(), clip.GetChannels() == 1 ? "" : "s");
    return "[" + clip.GetName() + "]" + facts;
}

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    if (clip != mClip)
    {
        // Stops before the swap so that the log names the old clip.
        Stop();
    }
    mClip = std::move(clip);
}

void AudioSource::Play()
{
    if (mClip == nullptr || mClip->IsDestroyed())
    {
        Log::Warning("[AudioSource.Play] No clip to play on " + GetSceneObject().GetName());
        return;
    }
    mPlaying = true;
    mTime = 0.0f;
    Log::Info("[AudioSource.Play] Playing " + Describe(*mClip) + (mLoop ? " in a loop" : ""));
}

void AudioSource::Stop()
{
    if (!mPlaying)
    {
        return;
    }
    mPlaying = false;
    mTime = 0.0f;
    Log::Info("[AudioSource.Stop] Stopped [" + (mClip != nullptr ? mClip->GetName() : std::string()) + "]");
}

void AudioSource::Update()
{
    if (!mPlaying)
    {
        return;
    }
    // The clip is shared, so it may have been destroyed elsewhere during playback.
    if (mClip == nullptr || mClip->IsDestroyed())
    {
        Stop();
        return;
    }
    float length = mClip->GetLength();
    mTime += Time::DeltaTime();
    if (mTime < length)
    {
        return;
    }
    if (mLoop && length > 0.0f)
    {
        // Keeps the overshoot so the loop doesn't drift: 2.5 s into a 2 s clip becomes 0.5 s. A
        // zero-length clip finishes instead, even when looping.
        mTime = std::fmod(mTime, length);
        return;
    }
    mPlaying = false;
    mTime = 0.0f;
    Log::Info("[AudioSource.Update] Finished [" + mClip->GetName() + "]");
}

}  // namespace Quorvane::Engine
