// The registry of cell pools and the cells' notifications, with endless lists taking their cells
// from it.

#include "module/resources/CellPoolManager.h"

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "module/resources/PoolObject.h"
#include "module/resources/ScrollIndexCallback3.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Quorvane::Engine::EndlessList;
using Quorvane::Engine::PackagedResources;
using Quorvane::Engine::RectLayout;
using Quorvane::Engine::SceneObject;
using Quorvane::Engine::ScrollView;
using Quorvane::Engine::TextLabel;

// A cell that writes down every notification it gets.
class JournalCell : public ScrollIndexCallback3
{
public:
    // Calls the base version first, so recording adds to the normal behaviour of a cell instead of
    // replacing it.
    void UpdateIndex(int index) override
    {
        ScrollIndexCallback3::UpdateIndex(index);
        journal.push_back("index " + std::to_string(index));
    }
    // A null model is recorded as "none". Otherwise the model must hold a std::string, since
    // any_cast throws on another type; Items stores exactly that.
    void UpdateContent(const std::any* model) override
    {
        content = model != nullptr ? std::any_cast<std::string>(*model) : "none";
        journal.push_back("content " + content);
    }
    // Emptying the content means that a reused cell cannot pass a check with the text of its
    // former item.
    void BeforePushToPool() override
    {
        content.clear();
        journal.push_back("return");
    }
    // Not cleared when the cell goes back, so it shows the order of events across several uses of
    // the same cell.
    std::vector<std::string> journal;
    std::string content;
};

// Registers one cell template and builds endless lists on top of it, so the tests can follow cells
// from the pool into a list and back.
class CellPoolManagerTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    CellPoolManagerTest()
    {
        PackagedResources::RegisterPrefab(
            "Cells/Journal", [](Quorvane::Engine::Scene& scene, Quorvane::Engine::Transform* parent) {
                SceneObject* cell = scene.CreateObject("Journal", parent);
                cell->AddComponent<RectLayout>();
                cell->AddComponent<Quorvane::Engine::Image>();
                auto* label = cell->AddComponent<TextLabel>();
                // Hooks the label up to the cell's text field, through which the tests read the
                // text shown.
                cell->AddComponent<JournalCell>()->text = label;
                return cell;
            });
    }
    // The template is registered through a static call, not with this scene, so it has to be taken
    // out again by hand.
    ~CellPoolManagerTest() override { PackagedResources::UnregisterPrefab("Cells/Journal"); }

    static CellPoolManager& Pools() { return *CellPoolManager::Instance(); }

    // A viewport 500 high with cells of 100 shows five cells at a time, which the scrolling test
    // counts on. Connecting comes last, before any Load, so that the list's cells come from the
    // pool.
    EndlessList* MakeList(const std::string& name, float x)
    {
        SceneObject* viewport = Element(name, nullptr, x, 100, 300, 500);
        auto* scroll = viewport->AddComponent<ScrollView>();
        scroll->SetContent(GetScene().CreateObject("Content", viewport)->AddComponent<RectLayout>());
        auto* list = viewport->AddComponent<EndlessList>();
        list->SetScrollView(scroll, true);
        list->SetCellExtent(100);
        CellPoolManager::Connect(*list, "Cells/Journal", 2);
        return list;
    }

    // Item i reads prefix plus i, so Items(3) holds "item 0" to "item 2" and a cell's text tells
    // which item it was given.
    static EndlessList::Model Items(int count, const std::string& prefix = "item ")
    {
        auto items = std::make_shared<std::vector<std::any>>();
        for (int i = 0; i < count; ++i)
        {
            items->emplace_back(prefix + std::to_string(i));
        }
        return items;
    }
};

TEST_F(CellPoolManagerTest, PoolsAreMadeOnDemandOnlyForKnownTemplates)
{
    EXPECT_EQ(Pools().GetSceneObject().GetName(), "ResourceManager");
    EXPECT_TRUE(Pools().GetSceneObject().IsPersistent());
    // Asking with a size of 0 makes no pool, even for a known template.
    EXPECT_EQ(Pools().GetObjectFromPool("Cells/Journal", true, 0), nullptr);
    EXPECT_TRUE(Pools().poolDict.empty());

    SceneObject* cell = Pools().GetObjectFromPool("Cells/Journal", true, 5);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->IsActiveSelf());
    EXPECT_EQ(Pools().poolDict.at("Cells/Journal")->GetCreatedCount(), 5);
    // Five were made and one is handed out, so four remain.
    EXPECT_EQ(Pools().poolDict.at("Cells/Journal")->GetAvailableCount(), 4);
    EXPECT_FALSE(cell->GetComponent<PoolObject>()->isPooled());

    // Back it goes: hidden, named after its pool.
    cell->SetName("Cell 3");
    // The cell was renamed just before, so getting the pool's name back is a visible change.
    Pools().ReturnTransformToPool(&cell->GetTransform());
    EXPECT_FALSE(cell->IsActiveSelf());
    EXPECT_EQ(cell->GetName(), "Cells/Journal");
    EXPECT_TRUE(cell->GetComponent<PoolObject>()->isPooled());
    EXPECT_EQ(Pools().poolDict.at("Cells/Journal")->GetAvailableCount(), 5);

    Pools().InitPool("Cells/Missing", 3, PoolInflationType::INCREMENT);
    EXPECT_TRUE(Logs().Has("[ResourceManager] Invalid prefab name for pooling :Cells/Missing"));
    // An unknown template leaves no empty pool behind, so a later request fails in the same way.
    EXPECT_EQ(Pools().GetObjectFromPool("Cells/Missing", true, 3), nullptr);
    EXPECT_EQ(Pools().poolDict.count("Cells/Missing"), 0u);
}

TEST_F(CellPoolManagerTest, ObjectsOfNoRegisteredPoolAreNotTakenBack)
{
    SceneObject* stray = GetScene().CreateObject("Stray");
    // Without a PoolObject there is nothing that names a pool, so the object stays active in the
    // scene.
    Pools().ReturnObjectToPool(stray);
    EXPECT_TRUE(stray->IsActiveSelf());
    auto* marker = stray->AddComponent<PoolObject>();
    // Now it carries a pool name, but no such pool is registered, which must also leave it
    // untouched.
    marker->SetPoolName("Cells/Unknown");
    Pools().ReturnObjectToPool(stray);
    EXPECT_TRUE(stray->IsActiveSelf());
    EXPECT_FALSE(marker->isPooled());
    // Passes if the call simply returns.
    Pools().ReturnTransformToPool(nullptr);
}

TEST_F(CellPoolManagerTest, TwoListsShareOnePoolAndCellsHearTheirItems)
{
    EndlessList* left = MakeList("Left", 0);
    EndlessList* right = MakeList("Right", 400);
    left->Load(nullptr, Items(3));
    right->Load(nullptr, Items(2, "other "));
    ASSERT_EQ(Pools().poolDict.size(), 1u);
    // Three cells on the left and two on the right. The pool is found by template name, so the
    // second list adds to the first one's pool.
    EXPECT_EQ(Pools().poolDict.at("Cells/Journal")->GetCreatedCount(), 5);

    auto* cell = left->GetCells().at(2)->GetComponent<JournalCell>();
    EXPECT_EQ(cell->GetSceneObject().GetName(), "Cell 2");
    EXPECT_EQ(cell->text->GetText(), "Cell 2");
    EXPECT_EQ(cell->content, "item 2");
    // The index arrives before the content, and each arrives once for a fresh cell.
    EXPECT_EQ(cell->journal, (std::vector<std::string>{"index 2", "content item 2"}));

    // Emptied and refilled: every reused cell first hears that it went back.
    left->ClearCells();
    EXPECT_EQ(cell->journal.back(), "return");
    left->Load(nullptr, Items(1, "new "));
    // Which of the three returned cells is handed out is up to the pool, so the check looks at the
    // one in use now, not at the earlier pointer.
    auto* reused = left->GetCells().at(0)->GetComponent<JournalCell>();
    EXPECT_EQ(reused->content, "new 0");
    const auto& journal = reused->journal;
    ASSERT_GE(journal.size(), 3u);
    // A refill adds an index and a content entry, so the return lies third from the end. With five
    // entries that is position 2: index, content, return, index, content.
    EXPECT_EQ(journal[journal.size() - 3], "return");
}

TEST_F(CellPoolManagerTest, AThousandItemsNeedNoMoreThanTheVisibleCellsPlusTwo)
{
    EndlessList* list = MakeList("List", 100);
    list->Load(nullptr, Items(1000));
    // A step of 7 is more than the five visible cells, so successive jumps mostly show items that
    // were not on screen before and cells have to be reused.
    for (int first = 0; first < 1000; first += 7)
    {
        list->ScrollToItem(first);
        // 500 / 100 = 5 visible cells, plus 2 spare. The count covers all cells made so far, so a
        // leak of even one per jump would soon break the limit.
        ASSERT_LE(Pools().poolDict.at("Cells/Journal")->GetCreatedCount(), 5 + 2);
        for (const auto& [index, cell] : list->GetCells())
        {
            // Ties a cell's content to the index the list files it under, which catches reused
            // cells that kept an old item.
            ASSERT_EQ(cell->GetComponent<JournalCell>()->content, "item " + std::to_string(index));
        }
    }
    EXPECT_EQ(Logs().CountPrefix("[ResourceManager]"), 0);
}

}  // namespace

// Outside a running application the registry is still made, with a warning to leave it alone.
TEST_F(CellPoolManagerTest, TheRegistryMadeInTheAuthoringEditorWarns)
{
    // Must be set before the first call to Instance, since the warning belongs to the making of
    // the registry.
    Quorvane::Engine::Application::SetEditor(true);
    CellPoolManager* pools = CellPoolManager::Instance();
    // Switched back before the checks, because a failing ASSERT leaves the test at once and would
    // keep editor mode on.
    Quorvane::Engine::Application::SetEditor(false);
    ASSERT_NE(pools, nullptr);
    EXPECT_TRUE(Logs().Has(Quorvane::Engine::LogLevel::Warning,
                           "[ResourceManager] You'd better ignore ResourceManager in Editor mode"));
    // Made once: a second use warns no more.
    EXPECT_EQ(CellPoolManager::Instance(), pools);
    EXPECT_EQ(Logs().CountPrefix("[ResourceManager] You'd better"), 1);
}
