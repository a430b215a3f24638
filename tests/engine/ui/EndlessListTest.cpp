// The endless list over a pool: only visible items have cells, cells are reused as the list
// scrolls, and each shows its own item.

#include "engine/ui/EndlessList.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/Prefab.h"
#include "engine/ui/ListCellReceiver.h"
#include "engine/ui/ObjectPool.h"
#include "engine/ui/TextLabel.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Quorvane::Engine::EndlessList;
using Quorvane::Engine::ObjectPool;
using Quorvane::Engine::RectLayout;
using Quorvane::Engine::SceneObject;
using Quorvane::Engine::ScrollView;
using Quorvane::Engine::TextLabel;
using Quorvane::Engine::TouchPhase;

// Shows its item's text in its label and keeps a note of what it was told.
class TextCell : public Quorvane::Engine::Behaviour, public Quorvane::Engine::ListCellReceiver
{
public:
    void ScrollCellIndex(int index) override { mIndex = index; }
    // A null model is the list's way of saying that the index lies beyond its items. Otherwise the
    // any must hold a std::string, or the cast throws.
    void ScrollCellContent(const std::any* model) override
    {
        const std::string text = model != nullptr ? std::any_cast<std::string>(*model) : std::string("none");
        GetComponent<TextLabel>()->SetText(text);
    }
    // Clearing the label keeps an old text from passing for a fresh one when the cell is reused.
    void ScrollCellReturn() override
    {
        ++mReturns;
        GetComponent<TextLabel>()->SetText("");
    }
    int mIndex = -1;
    int mReturns = 0;
};

// Builds a 300 by 500 viewport holding a scroll view and an endless list, with a content element
// inside and a pool that supplies the cells. Tests load a model, scroll, and then compare the live
// cells with the items they stand for.
class EndlessListTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    EndlessListTest()
    {
        SceneObject* viewport = Element("Viewport", nullptr, 100, 100, 300, 500);
        mScroll = viewport->AddComponent<ScrollView>();
        SceneObject* content = GetScene().CreateObject("Content", viewport);
        mScroll->SetContent(content->AddComponent<RectLayout>());
        SceneObject* poolRoot = GetScene().CreateObject("Pool");
        auto prefab = std::make_shared<Quorvane::Engine::Prefab>(
            "TextCell", [](Quorvane::Engine::Scene& scene, Quorvane::Engine::Transform* parent) {
                SceneObject* cell = scene.CreateObject("TextCell", parent);
                cell->AddComponent<RectLayout>();
                cell->AddComponent<Quorvane::Engine::Image>();
                cell->AddComponent<TextLabel>();
                // TextCell looks up its label on its own object, so the prefab has to add both.
                cell->AddComponent<TextCell>();
                return cell;
            });
        mPool =
            std::make_unique<ObjectPool>("TextCell", prefab, *poolRoot, 0, ObjectPool::Inflation::Increment);
        mList = viewport->AddComponent<EndlessList>();
        mList->SetScrollView(mScroll, true);
        mList->SetCellExtent(100);
        // The source ignores the index because pooled cells are interchangeable until the list
        // tells them their item. The prefab adds no PoolMarker, so the return function relies on
        // the cell having one by then.
        mList->SetCellSource(
            [this](int) { return mPool->NextAvailableObject(true); },
            [this](SceneObject& cell) {
                mPool->ReturnObjectToPool(*cell.GetComponent<Quorvane::Engine::PoolMarker>());
            });
    }

    // Joining the prefix and the number gives a std::string, the exact type TextCell casts back
    // to.
    static EndlessList::Model Items(int count, const std::string& prefix = "item ")
    {
        auto items = std::make_shared<std::vector<std::any>>();
        for (int i = 0; i < count; ++i)
        {
            items->emplace_back(prefix + std::to_string(i));
        }
        return items;
    }

    // Every live cell shows the text of its own item.
    void ExpectCellsShowTheirItems(const std::string& prefix = "item ")
    {
        // Cells are keyed by item index and hang downward from the top of the content, so item 7
        // belongs at y = -700. With no live cells this loop checks nothing, so the tests also
        // check counts.
        for (const auto& [index, cell] : mList->GetCells())
        {
            EXPECT_EQ(cell->GetComponent<TextCell>()->mIndex, index);
            EXPECT_EQ(cell->GetComponent<TextLabel>()->GetText(), prefix + std::to_string(index));
            EXPECT_EQ(cell->GetComponent<RectLayout>()->GetAnchoredPosition().y, -100.0f * index);
        }
    }

    ScrollView* mScroll = nullptr;
    EndlessList* mList = nullptr;
    std::unique_ptr<ObjectPool> mPool;
};

constexpr int kVisible = 5;  // 500 high, 100 a cell

TEST_F(EndlessListTest, AThousandItemsScrollWithNoMoreThanTheVisibleCellsPlusTwo)
{
    mList->Load(nullptr, Items(1000));
    EXPECT_EQ(mList->GetCells().size(), static_cast<std::size_t>(kVisible));
    // The content is as high as all the items together, 1000 * 100, though only five have cells.
    EXPECT_EQ(mScroll->GetContent()->GetHeight(), 100000.0f);
    ExpectCellsShowTheirItems();

    std::set<int> seen;
    // Flick after flick down the list, by finger, checking every frame.
    for (int flick = 0; flick < 12; ++flick)
    {
        Touch(250, 150, TouchPhase::Began);
        // Twenty moves of 20 drag the content up by 400, four cells for each flick, with the
        // finger staying inside the viewport.
        for (int y = 170; y <= 550; y += 20)
        {
            Touch(250, static_cast<float>(y), TouchPhase::Moved, {0, 20});
            ASSERT_LE(mPool->GetCreatedCount(), kVisible + 2);
        }
        Touch(250, 550, TouchPhase::Ended);
        for (int frame = 0; frame < 30; ++frame)
        {
            RunFrames(1);
            ASSERT_LE(mPool->GetCreatedCount(), kVisible + 2);
            // Between two cell borders a sixth item shows, cut off at the top or the bottom.
            ASSERT_LE(mList->GetCells().size(), static_cast<std::size_t>(kVisible + 1));
            for (const auto& cell : mList->GetCells())
            {
                seen.insert(cell.first);
            }
        }
        ExpectCellsShowTheirItems();
    }
    // If the content follows the finger exactly, the drags alone add up to 4800, which puts items
    // 48 to 52 in view before any glide.
    EXPECT_GT(*seen.rbegin(), 50);
    // Straight to the end, and back to the start.
    mScroll->SetVerticalNormalizedPosition(0.0f);
    // A position set on the scroll view is given a frame to reach the list, while ScrollToItem
    // below is checked at once.
    RunFrames(1);
    EXPECT_EQ(mList->GetCells().rbegin()->first, 999);
    ExpectCellsShowTheirItems();
    mList->ScrollToItem(0);
    ExpectCellsShowTheirItems();
    EXPECT_EQ(mList->GetCells().begin()->first, 0);
    EXPECT_LE(mPool->GetCreatedCount(), kVisible + 2);
}

TEST_F(EndlessListTest, ACellScrolledOutAndBackShowsItsOwnItem)
{
    mList->Load(nullptr, Items(1000));
    // The pointer stays usable after the cell leaves the list, because the pool keeps returned
    // objects instead of destroying them.
    SceneObject* first = mList->GetCells().at(0);
    // Items 20 to 24 fill the view from here, so item 0 must give up its cell.
    mList->ScrollToItem(20);
    EXPECT_EQ(mList->GetCells().count(0), 0u);
    EXPECT_GT(first->GetComponent<TextCell>()->mReturns, 0);  // it went back and was reused
    EXPECT_NE(first->GetComponent<TextLabel>()->GetText(), "item 0");
    mList->ScrollToItem(0);
    EXPECT_EQ(mList->GetCells().at(0)->GetComponent<TextLabel>()->GetText(), "item 0");
    ExpectCellsShowTheirItems();
}

TEST_F(EndlessListTest, ClearAndLoadRefillFromTheFirstItemWithReusedCells)
{
    mList->Load(nullptr, Items(1000));
    mList->ScrollToItem(500);
    const int created = mPool->GetCreatedCount();
    mList->ClearCells();
    EXPECT_TRUE(mList->GetCells().empty());
    // Each cell ever created must be back in the pool, and the content must have no children left.
    EXPECT_EQ(mPool->GetAvailableCount(), created);
    EXPECT_EQ(mScroll->GetContent()->GetTransform().GetChildCount(), 0);

    mList->ScrollToItem(0);
    mList->Load(nullptr, Items(3, "new "));
    // Three items do not fill the five places, and no cells are made for the empty ones.
    EXPECT_EQ(mList->GetCells().size(), 3u);
    ExpectCellsShowTheirItems("new ");
    // The refill takes its cells from the pool, so nothing new is created. The changed prefix
    // proves that their texts were renewed.
    EXPECT_EQ(mPool->GetCreatedCount(), created);
}

TEST_F(EndlessListTest, ItemsBeyondTheModelGetNoneAndANoneModelIsRefused)
{
    mList->Load(nullptr, nullptr);
    // A null model is reported in the log and leaves the list empty.
    EXPECT_TRUE(Logs().Has("[EndlessList.Load] The list model must not be none"));
    EXPECT_TRUE(mList->GetCells().empty());

    SceneObject* root = GetScene().CreateObject("ListRoot");
    root->SetActive(false);
    mList->Load(root, Items(2));
    // Load activates the root it is given.
    EXPECT_TRUE(root->IsActiveSelf());
    // The total may exceed the model: items 2 and 3 get cells but no content, hence the text none.
    mList->SetTotalCount(4);
    EXPECT_EQ(mList->GetCells().at(3)->GetComponent<TextLabel>()->GetText(), "none");
    mList->SetTotalCount(1);
    mList->RefreshCells();
    EXPECT_EQ(mList->GetCells().size(), 1u);
}

}  // namespace
