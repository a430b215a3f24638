/*
 * Plays a two-track player forward and backward over simulated frames and watches the values it
 * writes and the listeners it calls. Sample applies a moment of the tracks without playing, while
 * Play needs frames to advance and tells the listeners when it reaches its end.
 */
#include "engine/tween/TweenPlayer.h"

#include <gtest/gtest.h>

#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class TweenPlayerTest : public Testing::PlayerFixture
{
protected:
    // Both tracks end at 0.3 s: the fade lasts 0.3 s, and the scale waits 0.1 s and then takes 0.2
    // s. The fade keeps the pointer, so alpha must outlive any playing or sampling.
    TweenPlayer& MakePlayer(float* alpha)
    {
        SceneObject* object = GetScene().CreateObject("Panel");
        auto* player = object->AddComponent<TweenPlayer>();
        TweenTrack fade = TweenTrack::Value(0.0f, 1.0f, 0.3f, [alpha](float v) { *alpha = v; });
        fade.ease = EaseType::Linear;
        player->AddTrack(fade);
        TweenTrack grow = TweenTrack::LocalScale(object->GetTransform(), {0.5f, 0.5f, 0.5f}, {1, 1, 1}, 0.2f);
        grow.delay = 0.1f;
        player->AddTrack(grow);
        return *player;
    }
};

TEST_F(TweenPlayerTest, PlaysForwardAndBackwardAndTellsItsListenersEachTime)
{
    // Starting at -1, outside the track's range, shows that Sample really wrote the 0.
    float alpha = -1.0f;
    TweenPlayer& player = MakePlayer(&alpha);
    player.Sample(0.0f);
    EXPECT_EQ(alpha, 0.0f);
    int finished = 0;
    player.AddOnFinished([&] { ++finished; });

    player.Play(true);
    RunSeconds(0.15);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    EXPECT_EQ(finished, 0);
    RunSeconds(0.2);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(player.GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_EQ(finished, 1);

    player.Play(false);
    RunSeconds(0.4);
    EXPECT_EQ(alpha, 0.0f);
    // Playing backward has to bring the delayed track to its start value as well.
    EXPECT_EQ(player.GetTransform().GetLocalScale().x, 0.5f);
    EXPECT_EQ(finished, 2);
    RunSeconds(0.5);
    EXPECT_EQ(finished, 2);  // called once per play
}

TEST_F(TweenPlayerTest, ListenersCanBeReplacedEvenFromInsideOne)
{
    float alpha = 0.0f;
    TweenPlayer& player = MakePlayer(&alpha);
    std::vector<std::string> calls;
    player.AddOnFinished([&] { calls.push_back("old"); });
    player.RemoveAllOnFinished();
    player.AddOnFinished([&] {
        calls.push_back("first");
        // The running listener replaces the list it is being called from. Its replacement must
        // wait for the next finish, so the two plays give one call each, and one listener remains.
        player.SetOnFinished([&] { calls.push_back("second"); });
    });
    player.Play(true);
    RunSeconds(0.5);
    player.Play(false);
    RunSeconds(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(player.GetOnFinishedCount(), 1u);
}

TEST_F(TweenPlayerTest, APlayerWithoutTracksFinishesOnItsNextFrame)
{
    SceneObject* object = GetScene().CreateObject("Empty");
    auto* player = object->AddComponent<TweenPlayer>();
    int finished = 0;
    player->AddOnFinished([&] { ++finished; });
    player->Play(false);
    // There is nothing to animate, yet code waiting for the finish still gets its call.
    RunFrames(1);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace Quorvane::Engine
