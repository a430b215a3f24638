// The list window and the two-tab window: the list is filled after the opening animation and
// emptied after the closing one, and the tab buttons switch lists.

#include "module/ui/LoopScrollView.h"

#include <gtest/gtest.h>

#include "engine/runtime/PackagedResources.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/ScrollView.h"
#include "module/resources/CellPoolManager.h"
#include "module/ui/LoopScrollViewTab.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Quorvane::Engine::EndlessList;
using Quorvane::Engine::RectLayout;
using Quorvane::Engine::SceneObject;
using Quorvane::Module::UI::LoopScrollView;
using Quorvane::Module::UI::LoopScrollViewTab;

// Builds the windows the tests open and the one cell prefab their lists are filled with. The
// fixture reads the real list, tween group and scroll view, so the tests follow actual cells
// through actual animation time.
class LoopScrollViewTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    LoopScrollViewTest()
    {
        // Registration goes through a static call and is keyed by name, so the destructor has to
        // take it back. The name must match the one given to CellPoolManager::Connect in Window,
        // which is how the pool finds this factory.
        Quorvane::Engine::PackagedResources::RegisterPrefab(
            "Cells/Plain", [](Quorvane::Engine::Scene& scene, Quorvane::Engine::Transform* parent) {
                SceneObject* cell = scene.CreateObject("Plain", parent);
                cell->AddComponent<RectLayout>();
                return cell;
            });
    }
    ~LoopScrollViewTest() override { Quorvane::Engine::PackagedResources::UnregisterPrefab("Cells/Plain"); }

    // A window with a list and a half-second open/close animation.
    LoopScrollView* Window(const std::string& name)
    {
        SceneObject* root = Element(name, nullptr, 0, 0, 300, 500);
        // Starts hidden, so that an active root after SetActive(true, ...) is the work of the
        // window and not of this setup.
        root->SetActive(false);
        auto* view = GetScene().CreateObject(name + "Controller")->AddComponent<LoopScrollView>();
        view->mRoot = root;
        auto* scroll = root->AddComponent<Quorvane::Engine::ScrollView>();
        scroll->SetContent(GetScene().CreateObject("Content", root)->AddComponent<RectLayout>());
        auto* list = root->AddComponent<EndlessList>();
        list->SetScrollView(scroll, true);
        // Cells of 100 in a window 500 high give room for five. That is why 10 or 8 items yield 5
        // cells below, while 3 or 2 items yield exactly as many cells as items.
        list->SetCellExtent(100);
        CellPoolManager::Connect(*list, "Cells/Plain", 3);
        view->mLoopScrollView = list;
        view->mTitle = root->AddComponent<Quorvane::Engine::TextLabel>();
        auto* tweener = view->GetSceneObject().AddComponent<TweenGroupController>();
        auto* player = view->GetSceneObject().AddComponent<Quorvane::Engine::TweenPlayer>();
        // The setter does nothing; the track is there only to make opening and closing last 0.5 s.
        // The tests run 0.7 s to be past the end of it.
        player->AddTrack(Quorvane::Engine::TweenTrack::Value(0.0f, 1.0f, 0.5f, [](float) {}));
        tweener->AllPlayTweens.emplace_back(player);
        view->mTweener = tweener;
        return view;
    }

    // Every item holds the same value, since the tests depend only on how many there are.
    static EndlessList::Model Items(int count)
    {
        return std::make_shared<std::vector<std::any>>(static_cast<std::size_t>(count), std::any(1));
    }
    // Counts the cells the list holds at this moment, not the items of its model; a long model
    // still gives a small number.
    static std::size_t Cells(const LoopScrollView* view) { return view->mLoopScrollView->GetCells().size(); }
};

TEST_F(LoopScrollViewTest, TheListFillsAfterOpeningAndEmptiesAfterClosing)
{
    LoopScrollView* view = Window("Window");
    view->SetActive(true, false, "Rooms", Items(10));
    EXPECT_TRUE(view->mRoot->IsActiveSelf());
    EXPECT_EQ(view->mTitle->GetText(), "Rooms");
    EXPECT_EQ(Cells(view), 0u);  // not while it opens
    // Past the 0.5 s animation: ten items of 100 would need 1000, and the 500 in view take five
    // cells.
    RunSeconds(0.7);
    EXPECT_EQ(Cells(view), 5u);

    view->SetActive(false, false, "", nullptr);
    // Two frames are far less than the half second of closing, so the window must still look
    // complete: list filled, root active.
    RunFrames(2);
    EXPECT_EQ(Cells(view), 5u);  // kept while it closes
    EXPECT_TRUE(view->mRoot->IsActiveSelf());
    RunSeconds(0.7);
    EXPECT_EQ(Cells(view), 0u);
    EXPECT_FALSE(view->mRoot->IsActiveSelf());

    view->SetActive(true, false, "", Items(2));
    RunSeconds(0.7);
    // With the second argument true nothing is waited for. No frame runs before the check, so the
    // cells must go within the call itself.
    view->SetActive(false, true, "", nullptr);  // emptied at once
    EXPECT_EQ(Cells(view), 0u);
}

TEST_F(LoopScrollViewTest, TabsOpenOnTheLeftAndTheButtonsSwitchLists)
{
    auto* tab = GetScene().CreateObject("Tabs")->AddComponent<LoopScrollViewTab>();
    tab->mScrollViewLHS = Window("Left");
    tab->mScrollViewRHS = Window("Right");
    tab->mTabTitleL = GetScene().CreateObject("TitleL")->AddComponent<Quorvane::Engine::TextLabel>();
    tab->mTabTitleR = GetScene().CreateObject("TitleR")->AddComponent<Quorvane::Engine::TextLabel>();
    // Set beforehand, so that the empty right title passed below can be told from one that was
    // written.
    tab->mTabTitleR->SetText("Kept");
    tab->mButtonLHS = GetScene().CreateObject("ButtonL")->AddComponent<Quorvane::Engine::Button>();
    tab->mButtonRHS = GetScene().CreateObject("ButtonR")->AddComponent<Quorvane::Engine::Button>();

    LoopScrollViewTab::ViewParams params;
    // An empty title means leave the label alone: the left label takes "Buildings", the right one
    // keeps its text.
    params.SetTitleData("Buildings", "");
    // Different counts tell the lists apart: 3 items give 3 cells on the left, 8 items give 5 on
    // the right.
    params.SetScrollViewData(Items(3), Items(8));
    tab->SetActive(true, params);
    EXPECT_EQ(tab->mTabTitleL->GetText(), "Buildings");
    EXPECT_EQ(tab->mTabTitleR->GetText(), "Kept");
    RunSeconds(0.7);
    EXPECT_EQ(tab->mActiveState, LoopScrollViewTab::ActiveView::LHS);
    EXPECT_EQ(Cells(tab->mScrollViewLHS.Get()), 3u);

    // The state changes and the left list empties inside the click; the right list has its cells
    // only after its opening animation.
    tab->mButtonRHS->Click();
    EXPECT_EQ(tab->mActiveState, LoopScrollViewTab::ActiveView::RHS);
    EXPECT_EQ(Cells(tab->mScrollViewLHS.Get()), 0u);
    RunSeconds(0.7);
    EXPECT_EQ(Cells(tab->mScrollViewRHS.Get()), 5u);

    // New data arrives while the right side is showing. Its list must drop from 5 cells to the 2
    // of the second argument, not to the 1 meant for the left.
    params.SetScrollViewData(Items(1), Items(2));
    tab->SetNewData(params);
    RunSeconds(0.7);
    EXPECT_EQ(Cells(tab->mScrollViewRHS.Get()), 2u);

    // Closing has to leave both roots inactive, including the left one that the tab switch had
    // already closed.
    tab->SetActive(false, params);
    RunSeconds(0.7);
    EXPECT_EQ(Cells(tab->mScrollViewRHS.Get()), 0u);
    EXPECT_FALSE(tab->mScrollViewLHS->mRoot->IsActiveSelf());
    EXPECT_FALSE(tab->mScrollViewRHS->mRoot->IsActiveSelf());
}

}  // namespace
