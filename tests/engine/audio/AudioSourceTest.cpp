/*
 * Plays silent clips through an audio source in a test scene and advances the player's frame clock
 * to check position, end, looping and log lines.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class AudioSourceTest : public Testing::PlayerFixture
{
protected:
    static std::shared_ptr<AudioClip> Clip(float seconds)
    {
        // At 8000 frames a second 0.5 s gives 4000 frames; mono 16-bit samples take two bytes
        // each, so that clip holds 8000 zero bytes.
        auto frames = static_cast<std::int64_t>(seconds * 8000);
        return std::make_shared<AudioClip>("tone", 1, 8000, frames, AudioClip::SampleFormat::Integer16,
                                           std::vector<std::uint8_t>(static_cast<std::size_t>(frames) * 2));
    }
};

TEST_F(AudioSourceTest, PlaysItsClipOnTheFrameClockAndLogsIt)
{
    auto* source = GetScene().CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Clip(0.5f));
    source->Play();
    EXPECT_TRUE(Logs().Has("[AudioSource.Play] Playing [tone] (0.50 s, 8000 Hz, 1 channel)"));
    RunSeconds(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.25f, 0.02f);
    RunSeconds(0.3);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Logs().Has("[AudioSource.Update] Finished [tone]"));
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingAndANewClipStopsTheOldOne)
{
    auto* source = GetScene().CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Clip(0.2f));
    source->SetLoop(true);
    source->Play();
    RunSeconds(1.0);
    EXPECT_TRUE(source->IsPlaying());
    // One second is five lengths of the clip, so the position must have wrapped instead of
    // growing.
    EXPECT_LT(source->GetTime(), 0.2f);
    // Taking the clip away ends even a looping playback, and the log still has to name the old
    // clip.
    source->SetClip(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Logs().Has("[AudioSource.Stop] Stopped [tone]"));
    source->Play();
    EXPECT_TRUE(Logs().Has("[AudioSource.Play] No clip to play on Speaker"));
}

}  // namespace
}  // namespace Quorvane::Engine
