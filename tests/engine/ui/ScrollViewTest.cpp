// Scrolling by finger through the event router: following the drag, resisting and springing back
// past an edge, coasting after a release, stopping at the edge when clamped.

#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

namespace {

using Quorvane::Engine::RectLayout;
using Quorvane::Engine::ScrollView;
using Quorvane::Engine::TouchPhase;
using Quorvane::Engine::Vector2;

class ScrollViewTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    ScrollViewTest()
    {
        // A 300 x 500 viewport at (100, 100) over a 2000 high content that hangs from its top.
        Quorvane::Engine::SceneObject* viewport = Element("Viewport", nullptr, 100, 100, 300, 500);
        mScroll = viewport->AddComponent<ScrollView>();
        mScroll->SetHorizontal(false);
        Quorvane::Engine::SceneObject* content = GetScene().CreateObject("Content", viewport);
        mContent = content->AddComponent<RectLayout>();
        mContent->SetAnchorMin({0, 1});
        mContent->SetAnchorMax({1, 1});
        mContent->SetPivot({0.5f, 1});
        mContent->SetSizeDelta({0, 2000});
        mScroll->SetContent(mContent);
        RunFrames(1);
    }

    // A finger drag from (250, fromY) to (250, toY) in even steps, one frame each.
    void Drag(float fromY, float toY, int steps, bool release = true)
    {
        Touch(250, fromY, TouchPhase::Began);
        for (int i = 1; i <= steps; ++i)
        {
            const float y = fromY + (toY - fromY) * i / steps;
            Touch(250, y, TouchPhase::Moved, {0, (toY - fromY) / steps});
        }
        if (release)
        {
            Touch(250, toY, TouchPhase::Ended);
        }
    }

    float Offset() const { return mContent->GetAnchoredPosition().y; }

    ScrollView* mScroll = nullptr;
    RectLayout* mContent = nullptr;
};

TEST_F(ScrollViewTest, TheContentFollowsTheFingerAndCoastsAfterAFastRelease)
{
    mScroll->SetInertia(false);
    Drag(200, 500, 10);
    // The drag begins once the finger has moved past the router's threshold; from there it follows.
    EXPECT_GT(Offset(), 250.0f);
    EXPECT_LE(Offset(), 300.0f);
    const float released = Offset();
    RunFrames(30);
    EXPECT_EQ(Offset(), released);  // no inertia: it stays

    mScroll->SetInertia(true);
    Drag(200, 500, 5);
    const float afterDrag = Offset();
    EXPECT_GT(mScroll->GetVelocity().y, 0.0f);
    RunFrames(10);
    EXPECT_GT(Offset(), afterDrag + 10.0f);
    RunSeconds(5);
    EXPECT_EQ(mScroll->GetVelocity().y, 0.0f);  // it comes to rest
    EXPECT_LE(Offset(), 1500.0f);               // and within the content
}

TEST_F(ScrollViewTest, PastTheTopEdgeItResistsAndSpringsBack)
{
    mScroll->SetInertia(false);
    // Pulling the content down at the top: it moves less than the finger.
    Drag(500, 200, 10, false);
    EXPECT_LT(Offset(), 0.0f);
    EXPECT_GT(Offset(), -300.0f);
    Touch(250, 200, TouchPhase::Ended);
    RunSeconds(1);
    EXPECT_NEAR(Offset(), 0.0f, 0.5f);
    EXPECT_NEAR(mScroll->GetVerticalNormalizedPosition(), 1.0f, 0.001f);

    // At the bottom end the same.
    mScroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(Offset(), 1500.0f, 0.01f);
    Drag(200, 500, 10);
    RunSeconds(1);
    EXPECT_NEAR(Offset(), 1500.0f, 0.5f);
}

TEST_F(ScrollViewTest, ClampedContentStopsAtTheEdge)
{
    mScroll->SetMovement(ScrollView::Movement::Clamped);
    mScroll->SetInertia(false);
    Drag(500, 200, 10, false);
    EXPECT_EQ(Offset(), 0.0f);
    Touch(250, 200, TouchPhase::Ended);
    mScroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(Offset(), 750.0f, 0.01f);
    EXPECT_NEAR(mScroll->GetVerticalNormalizedPosition(), 0.5f, 0.001f);
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewRestsAtTheTop)
{
    mContent->SetSizeDelta({0, 200});
    mScroll->SetInertia(false);
    Drag(200, 400, 10);
    RunSeconds(1);
    EXPECT_NEAR(Offset(), 0.0f, 0.5f);
    EXPECT_EQ(mScroll->GetVerticalNormalizedPosition(), 0.0f);
}

}  // namespace
