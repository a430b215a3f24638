#pragma once
// Plays an audio clip. This desktop engine has no sound output: the source keeps the playing
// position on the frame clock and logs what it starts and stops, which is what a device's audio
// output would be told.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class AudioSource : public Behaviour
{
public:
    const std::shared_ptr<AudioClip>& GetClip() const { return mClip; }
    // A new clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool GetLoop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }

    // Starts the clip from its beginning; a missing or destroyed clip logs a warning.
    void Play();
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    // Seconds into the clip.
    float GetTime() const { return mTime; }

protected:
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    std::shared_ptr<AudioClip> mClip;
    bool mLoop = false;
    bool mPlaying = false;
    float mTime = 0.0f;
};

}  // namespace Quorvane::Engine
