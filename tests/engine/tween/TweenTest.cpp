/*
 * Follows single tweens through delay, start, updates and end, including early ends by Kill and by
 * the loss of their target. The setters and callbacks write to locals of the test, so the checks
 * see exactly which calls were made. The active count shows that ended tweens leave the engine.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenEngine.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class TweenTest : public Testing::PlayerFixture
{
};

TEST_F(TweenTest, DelayStartEasingAndCompletionRunInFrameTime)
{
    SceneObject* object = GetScene().CreateObject("Target");
    std::vector<float> values;
    int starts = 0;
    int completions = 0;
    auto tween = TweenEngine::Value(object, 0.0f, 1.0f, 0.5f, [&](float v) { values.push_back(v); });
    // The delay comes before the duration, so the tween runs from 0.25 s to 0.75 s. The checks at
    // 0.2, 0.5 and 1.0 s fall before, within and after that span.
    tween->SetDelay(0.25f).SetEase(EaseType::Linear).OnStart([&] { ++starts; }).OnComplete([&] {
        ++completions;
    });

    RunSeconds(0.2);
    EXPECT_TRUE(values.empty());  // still in its delay
    EXPECT_EQ(starts, 0);
    RunSeconds(0.3);
    EXPECT_EQ(starts, 1);
    ASSERT_FALSE(values.empty());
    EXPECT_GT(values.back(), 0.0f);
    EXPECT_LT(values.back(), 1.0f);
    RunSeconds(0.5);
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsAlive());
    // A linear rise must never step back, even on its last update.
    for (size_t i = 1; i < values.size(); ++i)
    {
        EXPECT_LE(values[i - 1], values[i]);
    }
    EXPECT_EQ(TweenEngine::GetActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd)
{
    SceneObject* object = GetScene().CreateObject("Target");
    float a = -1.0f;
    float b = -1.0f;
    int completions = 0;
    auto first = TweenEngine::Value(object, 0.0f, 10.0f, 1.0f, [&](float v) { a = v; });
    auto second = TweenEngine::Value(object, 0.0f, 10.0f, 1.0f, [&](float v) { b = v; });
    second->OnComplete([&] { ++completions; });
    RunFrames(3);
    const float aAtKill = a;
    first->Kill();
    second->Kill(true);
    // Killing an ended tween again does nothing, so the completion callback is still counted once.
    second->Kill(true);
    RunFrames(3);
    EXPECT_EQ(a, aAtKill);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroDurationEndsOnItsFirstFrameAndADestroyedTargetEndsSilently)
{
    SceneObject* object = GetScene().CreateObject("Target");
    float instant = -1.0f;
    // With no duration to divide by, the setter must still get the end value 5.
    TweenEngine::Value(object, 2.0f, 5.0f, 0.0f, [&](float v) { instant = v; });
    int completions = 0;
    float doomed = -1.0f;
    TweenEngine::Value(object, 0.0f, 1.0f, 1.0f, [&](float v) { doomed = v; })->OnComplete([&] {
        ++completions;
    });
    RunFrames(1);
    EXPECT_EQ(instant, 5.0f);
    // Once its target is gone the tween may call neither setter nor completion, although most of
    // its second was left.
    GetScene().DestroyImmediate(object);
    const float doomedAtDestroy = doomed;
    RunSeconds(2.0);
    EXPECT_EQ(doomed, doomedAtDestroy);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenEngine::GetActiveCount(), 0u);
}

}  // namespace
}  // namespace Quorvane::Engine
