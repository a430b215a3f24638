#pragma once
// A prepared animation: a set of tracks that a behaviour plays forward (factor 0 to 1) or
// backward (1 to 0) over frame time, and that tells its finished listeners when all tracks have
// arrived. Listeners can be replaced between plays (RemoveAllOnFinished, then AddOnFinished).
// The tracks and their curves are set up by whoever builds the scene.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Easing.h"

namespace Quorvane::Engine {

struct TweenTrack
{
    float duration = 0.3f;
    float delay = 0.0f;
    EaseType ease = Easing::kDefault;
    // Gets the eased progress of the track, 0 at the start and 1 at the end.
    std::function<void(float)> apply;

    static TweenTrack Value(float from, float to, float duration, std::function<void(float)> onValue);
    static TweenTrack LocalPosition(Transform& transform, Vector3 from, Vector3 to, float duration);
    static TweenTrack LocalScale(Transform& transform, Vector3 from, Vector3 to, float duration);
};

class TweenPlayer : public Behaviour
{
public:
    using FinishedListener = std::function<void()>;

    void AddTrack(TweenTrack track);
    std::size_t GetTrackCount() const { return mTracks.size(); }

    // Runs every track from where it is towards the end (forward) or the start (backward).
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayBackward() { Play(false); }
    // Jumps to the start (or end) without playing or calling anyone.
    void Sample(float factor);

    void AddOnFinished(FinishedListener listener);
    void RemoveAllOnFinished();
    // Only listener from now on.
    void SetOnFinished(FinishedListener listener);
    std::size_t GetOnFinishedCount() const { return mListeners.size(); }

    bool IsPlaying() const { return mPlaying; }
    bool IsForward() const { return mForward; }
    // Linear factor of the whole player: 0 at the start, 1 at the end.
    float GetFactor() const { return mFactor; }

protected:
    void Update() override;

private:
    // Seconds from start to end: the longest delay plus duration of the tracks.
    float TotalTime() const;
    void ApplyAll();
    void Finish();

    std::vector<TweenTrack> mTracks;
    std::vector<FinishedListener> mListeners;
    float mFactor = 0.0f;
    bool mForward = true;
    bool mPlaying = false;
};

}  // namespace Quorvane::Engine
