/*
 * Checks a group that plays several tween players together and calls back once, after the last has
 * finished. Each player sits on its own child and reports its end to the group, which counts the
 * ends against the number it started. The callback is kept from one run to the next until another
 * is set.
 */
#include "module/ui/TweenGroupController.h"

#include <gtest/gtest.h>

#include "tests/support/PlayerFixture.h"

namespace {

using Quorvane::Engine::SceneObject;
using Quorvane::Engine::TweenPlayer;
using Quorvane::Engine::TweenTrack;

class TweenGroupControllerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    TweenGroupController& MakeGroup(std::vector<float> durations)
    {
        SceneObject* root = GetScene().CreateObject("Alert");
        auto* group = root->AddComponent<TweenGroupController>();
        for (float duration : durations)
        {
            SceneObject* child = GetScene().CreateObject("Part", root);
            auto* player = child->AddComponent<TweenPlayer>();
            player->AddTrack(TweenTrack::Value(0.0f, 1.0f, duration, nullptr));
            // Counts calls to a listener that was there before the group; it must stay at zero,
            // because Play puts the group's own in its place.
            player->AddOnFinished([this] { ++mStrayListenerCalls; });  // replaced by the group
            group->AllPlayTweens.push_back(player);
        }
        return *group;
    }

    int mStrayListenerCalls = 0;
};

TEST_F(TweenGroupControllerTest, CallsBackOnceAfterTheLastPlayerInEachDirection)
{
    TweenGroupController& group = MakeGroup({0.1f, 0.3f, 0.2f});
    int calls = 0;
    group.Play(true, [&] { ++calls; });
    // At 0.25 s the players of 0.1 and 0.2 s have ended and the one of 0.3 s has not: two
    // finished, no callback yet.
    RunSeconds(0.25);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(group.mFinishedCount, 2);
    RunSeconds(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(group.mTweenerCount, 3);

    group.Play(false);  // the callback stays
    RunSeconds(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(mStrayListenerCalls, 0);

    int replaced = 0;
    group.SetOnFinishedCallback([&] { ++replaced; });
    group.Play(true);
    RunSeconds(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(replaced, 1);
}

TEST_F(TweenGroupControllerTest, AGroupWithoutPlayersNeverCallsBack)
{
    TweenGroupController& group = MakeGroup({});
    int calls = 0;
    // The callback is driven by a player's end, so with no players nothing triggers it, not even
    // Play itself.
    group.Play(true, [&] { ++calls; });
    RunSeconds(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenGroupControllerTest, APlayerThatIsGoneIsNotWaitedFor)
{
    TweenGroupController& group = MakeGroup({0.1f, 0.1f});
    // The group's list keeps its second entry, now dead. Counting it would mean waiting for two
    // ends when only one can come.
    GetScene().DestroyImmediate(&group.AllPlayTweens[1]->GetSceneObject());
    int calls = 0;
    group.Play(true, [&] { ++calls; });
    RunSeconds(0.3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
