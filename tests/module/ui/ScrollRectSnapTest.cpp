// Paging a horizontal scroll view of five items between two spacers: the snap points, the choice
// after a release, the glide to the target and the marking of the centre item.

#include "module/ui/ScrollRectSnap.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Quorvane::Engine::Color;
using Quorvane::Engine::RectLayout;
using Quorvane::Engine::ScrollView;
using Quorvane::Engine::Vector3;

class ScrollRectSnapTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    ScrollRectSnapTest()
    {
        // Three items of 300 in view; seven in the content (a spacer at each end).
        Quorvane::Engine::SceneObject* viewport = Element("Pager", nullptr, 50, 100, 900, 300);
        mView = viewport->AddComponent<ScrollView>();
        mView->SetVertical(false);
        Quorvane::Engine::SceneObject* content = GetScene().CreateObject("Content", viewport);
        auto* layout = content->AddComponent<RectLayout>();
        layout->SetAnchorMin({0, 0});
        layout->SetAnchorMax({0, 1});
        layout->SetPivot({0, 0.5f});
        layout->SetSizeDelta({2100, 0});
        mView->SetContent(layout);
        for (int i = 0; i < 7; ++i)
        {
            Element("Item" + std::to_string(i), content, 300.0f * i, 0, 300, 300);
        }
        mSnap = viewport->AddComponent<ScrollRectSnap>();
        mSnap->SlidePerPage = 3;
        mSnap->CenterScale = {1.2f, 1.2f, 1.0f};
        mSnap->CenterColor = Color::Red();
        mSnap->RegularColor = Color::Gray();
        RunFrames(1);
    }

    std::string Center() const
    {
        return mSnap->CurCenter ? mSnap->CurCenter->GetSceneObject().GetName() : std::string("none");
    }
    void Release(float velocityX)
    {
        mSnap->LastVec = {velocityX, 0};
        mSnap->DragEnd();
        RunSeconds(2);
    }

    ScrollView* mView = nullptr;
    ScrollRectSnap* mSnap = nullptr;
};

TEST_F(ScrollRectSnapTest, FiveRealItemsGetEvenSnapPoints)
{
    EXPECT_EQ(mSnap->DummyNumber, 1);
    EXPECT_EQ(mSnap->screens, 5);
    EXPECT_EQ(mSnap->points, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(mView->HasInertia());
    EXPECT_EQ(Center(), "Item1");
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.375f, mSnap->points), 1);  // a tie goes to the lower index
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.9f, mSnap->points), 4);
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.3f, {}), 0);
}

TEST_F(ScrollRectSnapTest, AReleaseSnapsToTheNearestOrPagesBySwipeDirection)
{
    mView->SetHorizontalNormalizedPosition(0.55f);
    Release(40);  // below the threshold: the nearest item
    EXPECT_NEAR(mView->GetHorizontalNormalizedPosition(), 0.5f, 0.001f);
    EXPECT_EQ(Center(), "Item3");
    EXPECT_FALSE(mSnap->LerpH);

    Release(60);  // a swipe to the right: the previous item
    EXPECT_NEAR(mView->GetHorizontalNormalizedPosition(), 0.25f, 0.001f);
    EXPECT_EQ(Center(), "Item2");
    Release(-60);
    Release(-60);
    EXPECT_EQ(Center(), "Item4");
    Release(-60);
    Release(-60);  // no further than the last real item
    EXPECT_EQ(Center(), "Item5");
    EXPECT_NEAR(mView->GetHorizontalNormalizedPosition(), 1.0f, 0.001f);
}

TEST_F(ScrollRectSnapTest, TheCentreItemIsScaledAndColouredAndTheOldOneRestored)
{
    RunSeconds(1);
    auto item = [this](int i) { return mView->GetContent()->GetTransform().GetChild(i); };
    EXPECT_NEAR(item(1)->GetLocalScale().x, 1.2f, 0.001f);
    EXPECT_EQ(item(1)->GetSceneObject().GetComponent<Quorvane::Engine::Image>()->GetColor(), Color::Red());
    mSnap->MoveNext();
    RunSeconds(1);
    EXPECT_NEAR(item(1)->GetLocalScale().x, 1.0f, 0.001f);
    EXPECT_EQ(item(1)->GetSceneObject().GetComponent<Quorvane::Engine::Image>()->GetColor(), Color::Gray());
    EXPECT_NEAR(item(2)->GetLocalScale().x, 1.2f, 0.001f);
    // A drag stops the glide so it does not fight the finger.
    mSnap->MoveNext();
    mSnap->OnDrag();
    EXPECT_FALSE(mSnap->LerpH);
}

}  // namespace
