// The curved menu's pages: paging, the building and panorama loaders reading the device, the
// group cells, and the menu's state table.

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "engine/ui/LayoutHint.h"
#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyInGlassOnClickBuildingCellCommand.h"
#include "module/core/commands/NotifyInGlassOnClickPanoramaCellCommand.h"
#include "module/core/commands/NotifyVRControllerInitialCommand.h"
#include "module/scene/VRScene.h"
#include "module/vr/VRCurveUIController.h"
#include "module/vr/VRLoaderBuildingController.h"
#include "module/vr/VRLoaderPanoramaController.h"
#include "tests/module/vr/VRSceneFixture.h"

using namespace Quorvane::Engine;
using namespace Quorvane::Module::VR;
using Quorvane::Module::VRScene;
namespace fs = std::filesystem;

namespace {

using State = VRLoaderBaseController::ButtonState;

// Holds the menu and its two page controllers, and runs their load tasks directly, so page
// contents can be checked without gazing at cells. Load and Open show the rig first and then run a
// few frames for the task to finish.
class VRLoaderTest : public Quorvane::Testing::VRSceneFixture
{
protected:
    VRLoaderTest()
    {
        menu = VRCurveUIController::Instance();
        buildings = menu->mBuildingLoader.Get();
        panoramas = menu->mPanoramaLoader.Get();
    }
    // The pages live in the headset rig, which runs only while shown.
    void ShowRig()
    {
        GetScene().FindIncludingInactive(Quorvane::Module::ModuleScene::PathCardboardRoot)->SetActive(true);
    }
    fs::path Root() const { return mDevice.Path() / "Quorvane" / ".FolderList"; }
    fs::path Building() const { return Root() / "Bq7LmK2xPa"; }
    // Can be called again after the folders change. The building id stays the same, so a different
    // result comes from what is on the device.
    void Load()
    {
        ShowRig();
        buildings->StartTask(buildings->LoadAllBuilding("Bq7LmK2xPa"));
        RunFrames(5);
    }
    // Takes the building's folder name, not a path; a name without a folder leaves the page empty.
    void Open(const std::string& folder)
    {
        ShowRig();
        panoramas->StartTask(panoramas->SetInsideDetail(folder));
        RunFrames(3);
    }
    // Names in sibling order, page buttons included. Cells of the previous page may still hang
    // under the loader while they wait to be destroyed, so they are left out; counting them would
    // make a reloaded page look as if it held both lists.
    std::vector<std::string> Children(VRLoaderBaseController* loader)
    {
        std::vector<std::string> names;
        for (Transform* child : loader->GetTransform().GetChildren())
        {
            if (!child->GetSceneObject().IsPendingDestroy())
            {
                names.push_back(child->GetSceneObject().GetName());
            }
        }
        return names;
    }
    // Button names of one category group. A missing group gives an empty list rather than a
    // failure, so the comparison in the test reports it.
    std::vector<std::string> Buttons(const std::string& group)
    {
        std::vector<std::string> names;
        Transform* room = panoramas->GetTransform().Find(group + "/RoomList");
        if (room != nullptr)
        {
            for (Transform* child : room->GetChildren())
            {
                names.push_back(child->GetSceneObject().GetName());
            }
        }
        return names;
    }
    // The panorama ids of the high-quality folder in the order the file system lists them.
    std::vector<std::string> ListedPanoramas() const
    {
        std::vector<std::string> ids;
        // The order of a directory iterator is unspecified and can differ between machines, so
        // expectations are built from this listing instead of a fixed order. The stem turns
        // "PnCourt02.jpg" into the id "PnCourt02".
        for (const auto& entry : fs::directory_iterator(Building() / "HighQuality"))
        {
            ids.push_back(entry.path().stem().string());
        }
        return ids;
    }

    VRCurveUIController* menu = nullptr;
    VRLoaderBuildingController* buildings = nullptr;
    VRLoaderPanoramaController* panoramas = nullptr;
};

}  // namespace

// A step moves the start by one page and then clamps it between 0 and count minus page size. With
// 25 items and pages of 10, Next goes 0, 10, then 15 instead of 20, and stays there; Prev goes to
// 5, then to 0 instead of -5. With 12 items and pages of 5 the last start is 7. When the items fit
// on one page the start stays 0.
TEST_F(VRLoaderTest, PagesStartAtFullPagesEndingAtTheLastItem)
{
    struct Step
    {
        State state;
        int start;
    };
    struct Case
    {
        int count;
        int buffer;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {25,
         10,
         {{State::Init, 0},
          {State::Next, 10},
          {State::Next, 15},
          {State::Next, 15},
          {State::Prev, 5},
          {State::Prev, 0},
          {State::Prev, 0}}},
        {10, 10, {{State::Init, 0}, {State::Next, 0}, {State::Prev, 0}}},
        {3, 10, {{State::Init, 0}, {State::Next, 0}}},
        {0, 4, {{State::Init, 0}, {State::Next, 0}}},
        {12, 5, {{State::Init, 0}, {State::Next, 5}, {State::Next, 7}, {State::Prev, 2}, {State::Next, 7}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.count) + " items, " + std::to_string(c.buffer) + " per page");
        panoramas->ItemBuffer = c.buffer;
        // The loader keeps the start between calls, so the steps of a case depend on their order,
        // and each case opens with Init to drop the start left by the one before.
        for (const Step& step : c.steps)
        {
            // Called once per step, because the call itself moves the recorded start.
            EXPECT_EQ(panoramas->GetCurrentIndex(step.state, c.count), step.start);
            EXPECT_EQ(panoramas->GetRecordStartIndex(), step.start);
        }
    }
}

TEST_F(VRLoaderTest, TheBuildingPageListsOnlyTheOpenBuildingWithAHighQualityFolderFirst)
{
    OpenPreview("preview.json");
    // Another building on the device is never listed.
    fs::create_directories(Root() / "OtherBldg01" / "HighQuality");
    Load();
    EXPECT_EQ(Children(buildings), (std::vector<std::string>{"Harbour View Residence"}));
    ASSERT_NE(buildings->GetDisplayData(), nullptr);
    const auto* entry = buildings->GetDisplayData()->Get(0);
    EXPECT_EQ(entry->UID, "Bq7LmK2xPa");
    EXPECT_EQ(entry->CoverUrl,
              "file://" + mDevice.Path().string() + "/no-such-folder/thumbnails/PnCourt02.jpg");

    // A building whose first listed subfolder is not "HighQuality" is rejected.
    fs::rename(Building() / "HighQuality", Building() / "LowQuality");
    // The second load must also clear the cell of the first, or the list below would not be empty.
    Load();
    EXPECT_TRUE(Logs().Has(
        LogLevel::Error,
        "[ProjectSetController.LoadAllBuilding] There is no quality folder, Building folder name = " +
            Building().string()));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "[ProjectSetController.LoadAllBuilding] Empty data list"));
    EXPECT_TRUE(Children(buildings).empty());

    // No folder list at all: the page stays empty.
    fs::remove_all(Root());
    Load();
    // Counted, not just looked up, because the previous load already logged the same message once.
    EXPECT_EQ(Logs().Count("[ProjectSetController.LoadAllBuilding] Empty data list"), 2);
    EXPECT_TRUE(Children(buildings).empty());
}

TEST_F(VRLoaderTest, ThePanoramaPageGroupsKnownPicturesByCategoryInFileOrder)
{
    std::string request = Request("preview.json");
    // Two panoramas in one category.
    request.replace(request.find("\"category\": \"Entrance\""), 22, "\"category\": \"Garden\"");
    Host("OnPhotoPick", request);
    ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnEnterPreview]"); }, 300));
    // A picture the model does not know is left out.
    fs::copy_file(Building() / "HighQuality" / "PnCourt02.jpg", Building() / "HighQuality" / "Stray.jpg");
    Open("Bq7LmK2xPa");

    const std::map<std::string, std::string> category = {
        {"PnLiving01", "LivingRoom"}, {"PnCourt02", "Garden"}, {"PnStreet03", "Garden"}};
    std::vector<std::string> expected;
    std::map<std::string, int> counts;
    // Rebuilds the expected group order: a category takes its place when its first known picture
    // is listed. For the listing PnStreet03, PnLiving01, PnCourt02 this gives Garden, LivingRoom.
    // Stray is skipped, as it has no category.
    for (const std::string& id : ListedPanoramas())
    {
        if (category.contains(id))
        {
            const std::string& key = category.at(id);
            if (counts[key]++ == 0)
            {
                expected.push_back(key);
            }
        }
    }
    ASSERT_NE(panoramas->GetCatagorys(), nullptr);
    EXPECT_EQ(*panoramas->GetCatagorys(), expected);
    EXPECT_EQ(Children(panoramas), expected);
    // Buttons are numbered from 0 within their group, not across the page.
    EXPECT_EQ(Buttons("Garden"), (std::vector<std::string>{"Garden_0", "Garden_1"}));
    EXPECT_EQ(Buttons("LivingRoom"), (std::vector<std::string>{"LivingRoom_0"}));
    auto* garden = panoramas->GetTransform().Find("Garden")->GetSceneObject().GetComponent<LayoutHint>();
    // Two pictures fit in one column, the same width as for a single picture.
    EXPECT_FLOAT_EQ(garden->GetMinWidth(), 130.0f);

    // Without the building's folder both errors are logged and the page stays empty.
    Open("NoSuchBuilding");
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "[PageSetController.CollectPanoramaData] Directory not exist"));
    EXPECT_TRUE(
        Logs().Has(LogLevel::Error, "[PageSetController.SetInsideDetail] There isn't any panorama data"));
    EXPECT_TRUE(Children(panoramas).empty());
}

// The width is 10 plus 120 for each started column of five: 5 pictures give 130, 6 start a second
// column and give 250, and 11 need three columns, 370. An empty group keeps the 10.
TEST_F(VRLoaderTest, GroupWidthsGrowByColumnsOfFive)
{
    const std::pair<int, float> cases[] = {{0, 10}, {1, 130}, {5, 130}, {6, 250}, {10, 250}, {11, 370}};
    for (const auto& [count, width] : cases)
    {
        EXPECT_FLOAT_EQ(VRCellPanoramaGroupController::GroupWidth(count), width) << count;
    }
}

TEST_F(VRLoaderTest, WithMoreCategoriesThanCellsThePageButtonsFrameTheCellsAndPagingKeepsFullPages)
{
    OpenPreview("preview.json");
    // Set before opening, because the page is laid out during the load. Three categories with two
    // cells per page are enough to need page buttons.
    panoramas->ItemBuffer = 2;
    Open("Bq7LmK2xPa");
    std::vector<std::string> children = Children(panoramas);
    // Two cells and two page buttons. It is an assertion that stops the test, since the lines
    // below index into the list.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children.front(), "PagePrev");
    EXPECT_EQ(children.back(), "PageNext");
    const std::vector<std::string> categories = *panoramas->GetCatagorys();
    EXPECT_EQ(children[1], categories[0]);
    EXPECT_EQ(children[2], categories[1]);

    // Next fades the page out, fills the last full page (categories 1 and 2) and fades back in.
    panoramas->OnNextClicked();
    // Caught in the middle of the fade; the second that follows is enough for it to go out and
    // come back.
    RunFrames(2);
    EXPECT_LT(panoramas->ItemGroup->GetAlpha(), 1.0f);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(panoramas->ItemGroup->GetAlpha(), 1.0f);
    EXPECT_EQ(panoramas->GetRecordStartIndex(), 1);
    children = Children(panoramas);
    EXPECT_EQ(children[1], categories[1]);
    EXPECT_EQ(children[2], categories[2]);
    // Next on the last page keeps the cells but still plays the fade.
    panoramas->OnNextClicked();
    RunFrames(2);
    EXPECT_LT(panoramas->ItemGroup->GetAlpha(), 1.0f);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(panoramas->ItemGroup->GetAlpha(), 1.0f);
    // The start is clamped to 1 again, so the cells match the list taken before the click.
    EXPECT_EQ(Children(panoramas), children);
}

TEST_F(VRLoaderTest, TheMenuFollowsItsStateTable)
{
    using Page = VRCurveUIController::PageState;
    using Menu = VRCurveUIController::MenuState;
    using Load = VRCurveUIController::LoadState;
    OpenPreview("preview.json");
    EnterVR();
    // Find does not return inactive objects, so a null result stands for hidden. The title and the
    // home button are expected to show and hide together.
    auto expect = [this](Page page, Menu state, Load load, bool titleShown) {
        EXPECT_EQ(menu->GetPageState(), page);
        EXPECT_EQ(menu->GetMenuState(), state);
        EXPECT_EQ(menu->GetLoadState(), load);
        EXPECT_EQ(GetScene().Find(VRScene::PathBuildingTitle) != nullptr, titleShown);
        EXPECT_EQ(GetScene().Find(VRScene::PathButtonHome) != nullptr, titleShown);
    };
    expect(Page::None, Menu::Off, Load::None, false);
    EXPECT_NE(GetScene().Find(VRScene::PathButtonMenu), nullptr);
    menu->OnClickInglassMenu();
    // The first opening reads the building list in a task, which needs frames to reach Done.
    RunFrames(3);
    expect(Page::SelectBuilding, Menu::On, Load::Done, false);
    EXPECT_EQ(Children(buildings).size(), 1u);
    menu->OnClickInglassMenu();
    // Closing keeps the page and its loaded state, which is why the reopening below needs no
    // frames to be Done.
    expect(Page::SelectBuilding, Menu::Off, Load::Done, false);
    menu->OnClickInglassMenu();
    expect(Page::SelectBuilding, Menu::On, Load::Done, false);
    // Sends the command directly in place of a gaze on the building's cell, so the test depends on
    // the menu alone and not on aiming.
    menu->OnReceiveClickBuildingCommand(
        NotifyInGlassOnClickBuildingCellCommand("Bq7LmK2xPa", "Harbour View Residence"));
    RunFrames(3);
    expect(Page::SelectPanorama, Menu::On, Load::Done, true);
    EXPECT_EQ(menu->mBuildingTitleContent->GetText(), "Harbour View Residence");
    menu->OnClickInglassHome();
    // Checked without running a frame: going home shows the building list that is already loaded.
    expect(Page::SelectBuilding, Menu::On, Load::Done, false);
    menu->OnReceiveClickBuildingCommand(
        NotifyInGlassOnClickBuildingCellCommand("Bq7LmK2xPa", "Harbour View Residence"));
    RunFrames(3);
    const std::string path = (Building() / "HighQuality" / "PnStreet03.jpg").string();
    menu->OnReceiveClickPanoramaCommand(NotifyInGlassOnClickPanoramaCellCommand("PnStreet03", path));
    RunFrames(2);
    // Choosing a panorama closes the menu but leaves the page at SelectPanorama, and the title and
    // home button disappear with it.
    expect(Page::SelectPanorama, Menu::Off, Load::Done, false);
    EXPECT_EQ(MainController::Instance()->CurrentPanoramaUID(), "PnStreet03");
    // The next menu gaze reopens the panorama page.
    menu->OnClickInglassMenu();
    expect(Page::SelectPanorama, Menu::On, Load::Done, true);

    // Leaving releases everything; the next stay reads the building list again.
    BackKey();
    RunFrames(3);
    expect(Page::None, Menu::Off, Load::None, false);
    EXPECT_TRUE(Children(buildings).empty());
    EXPECT_TRUE(Children(panoramas).empty());
    EnterVR();
    menu->OnClickInglassMenu();
    RunFrames(3);
    EXPECT_EQ(Children(buildings).size(), 1u);
}

TEST_F(VRLoaderTest, TheMenuButtonIsHiddenOutsideThePreviewEntry)
{
    Host("OnPhotoPick", Request("append.json"));
    ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnEnterPreview]"); }, 300));
    RunSeconds(1.1);
    // Delivered by hand, as this test does not enter the headset view.
    menu->OnReceiveInitailCommand(NotifyVRControllerInitialCommand());
    // The rig is not shown here, so the lookup must include inactive objects. The button's own
    // flag is read, because being inactive through a hidden parent would prove nothing.
    EXPECT_FALSE(GetScene().FindIncludingInactive(VRScene::PathButtonMenu)->IsActiveSelf());
}
