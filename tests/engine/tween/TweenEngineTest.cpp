/*
 * Drives tweens on scene objects through simulated frames and checks what the targets look like
 * between and after them. A tween is started by a static call, changes its target only as the
 * fixture runs frames, and can be ended by target through StopAll. Final values are compared with
 * zero tolerance, since a finished tween must leave no rounding residue.
 */
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class TweenEngineTest : public Testing::PlayerFixture
{
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenEngineTest, ScaleToStartsFromTheScaleAtItsBeginningAndLandsExactly)
{
    SceneObject* object = GetScene().CreateObject("Button");
    Transform& transform = object->GetTransform();
    transform.SetLocalScale({2, 2, 2});
    // Delay and duration end the tween at 0.4 s, so the first check at 0.2 s is a third of the way
    // in and the second at 0.5 s is past the end.
    TweenEngine::ScaleTo(*object, {0.8f, 0.8f, 0.8f}, 0.3f)->SetDelay(0.1f);
    transform.SetLocalScale({1, 1, 1});  // changed before the tween begins: the tween starts from here
    RunSeconds(0.2);
    const Vector3 midway = transform.GetLocalScale();
    EXPECT_LT(midway.x, 1.0f);
    EXPECT_GT(midway.x, 0.8f);
    RunSeconds(0.3);
    ExpectNear(transform.GetLocalScale(), {0.8f, 0.8f, 0.8f}, 0.0f);
}

TEST_F(TweenEngineTest, PunchPositionSwingsAroundTheStartAndSettlesBackOnIt)
{
    SceneObject* object = GetScene().CreateObject("Card");
    Transform& transform = object->GetTransform();
    transform.SetLocalPosition({1, 2, 3});
    TweenEngine::PunchPosition(*object, {0.5f, 0, 0}, 0.5f, 4, 1.0f);
    float largest = 0.0f;
    bool wentLeft = false;
    bool wentRight = false;
    // The loop has to outlast the 0.5 s punch, or the exact check of the resting position would
    // catch it still swinging.
    for (int frame = 0; frame < 40; ++frame)
    {
        RunFrames(1);
        const float dx = transform.GetLocalPosition().x - 1.0f;
        largest = std::max(largest, std::fabs(dx));
        wentLeft = wentLeft || dx < -0.01f;
        wentRight = wentRight || dx > 0.01f;
        EXPECT_FLOAT_EQ(transform.GetLocalPosition().y, 2.0f);
    }
    EXPECT_TRUE(wentLeft);
    EXPECT_TRUE(wentRight);
    EXPECT_LE(largest, 0.5f);
    ExpectNear(transform.GetLocalPosition(), {1, 2, 3}, 0.0f);
}

TEST_F(TweenEngineTest, StopAllEndsOnlyTheTweensOfThatTarget)
{
    SceneObject* a = GetScene().CreateObject("A");
    SceneObject* b = GetScene().CreateObject("B");
    float valueA = 0.0f;
    // Passing the object ties a plain value tween to it, which is why StopAll counts 2 with the
    // scale tween.
    TweenEngine::Value(a, 0.0f, 1.0f, 1.0f, [&](float v) { valueA = v; });
    TweenEngine::ScaleTo(*a, {3, 3, 3}, 1.0f);
    TweenEngine::MoveLocalTo(*b, {0, 4, 0}, 1.0f);
    RunFrames(2);
    EXPECT_TRUE(TweenEngine::IsTweening(a));
    EXPECT_EQ(TweenEngine::StopAll(a), 2);
    EXPECT_FALSE(TweenEngine::IsTweening(a));
    EXPECT_TRUE(TweenEngine::IsTweening(b));
    EXPECT_EQ(TweenEngine::StopAll(nullptr), 0);
    const float stoppedAt = valueA;
    const Vector3 scaleAt = a->GetTransform().GetLocalScale();
    RunSeconds(1.0);
    EXPECT_EQ(valueA, stoppedAt);
    ExpectNear(a->GetTransform().GetLocalScale(), scaleAt, 0.0f);
    ExpectNear(b->GetTransform().GetLocalPosition(), {0, 4, 0}, 0.0f);

    // With complete, each tween jumps to its end first.
    TweenEngine::ScaleTo(*a, {5, 5, 5}, 1.0f);
    // No frame runs between start and stop, so the end scale can only come from the completing
    // stop.
    EXPECT_EQ(TweenEngine::StopAll(a, true), 1);
    ExpectNear(a->GetTransform().GetLocalScale(), {5, 5, 5}, 0.0f);
}

TEST_F(TweenEngineTest, CallbacksMayStartAndStopTweensWhileTheyRun)
{
    SceneObject* object = GetScene().CreateObject("Chain");
    std::vector<int> order;
    // A null setter is allowed, which makes the tween a plain timer.
    TweenEngine::Value(object, 0.0f, 1.0f, 0.1f, nullptr)->OnComplete([&] {
        order.push_back(1);
        // StopAll runs while the finished tween is still in its callback, and must neither upset
        // that callback nor reach the tween started on the next line.
        TweenEngine::StopAll(object);
        TweenEngine::Value(object, 0.0f, 1.0f, 0.1f, nullptr)->OnComplete([&] { order.push_back(2); });
    });
    RunSeconds(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace Quorvane::Engine
