// The headset road end to end through the module's scene: entering, a hotspot chosen by gaze,
// the curved menu's building and panorama pages, and leaving.

#include <gtest/gtest.h>

#include "module/core/MainController.h"
#include "module/scene/MarkerScene.h"
#include "module/scene/VRScene.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/ui/BackStateController.h"
#include "module/vr/VRCurveUIController.h"
#include "tests/module/vr/VRSceneFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::MarkerScene;
using Quorvane::Module::ModuleScene;
using Quorvane::Module::VRScene;
using Quorvane::Module::StandPoint::StandPointBehaviour;
using Quorvane::Module::StandPoint::StandPointMode;
using Quorvane::Module::UI::BackState;
using Quorvane::Module::UI::BackStateController;
using Quorvane::Module::VR::VRCurveUIController;

namespace {

class VRRoadTest : public Quorvane::Testing::VRSceneFixture
{
protected:
    // The badge of a marker in a container, or none.
    SceneObject* Badge(const char* viewer, const std::string& id)
    {
        for (StandPointBehaviour* badge :
             GetScene().FindIncludingInactive(viewer)->GetComponentsInChildren<StandPointBehaviour>())
        {
            if (badge->CurrentData() != nullptr && badge->CurrentData()->ObjectID().value_or("") == id)
            {
                return &badge->GetSceneObject();
            }
        }
        return nullptr;
    }
    std::vector<std::string> ShownMarkerIds(const char* viewer)
    {
        std::vector<std::string> ids;
        for (StandPointBehaviour* badge :
             GetScene().FindIncludingInactive(viewer)->GetComponentsInChildren<StandPointBehaviour>())
        {
            ids.push_back(badge->CurrentData()->ObjectID().value_or(""));
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Rests the gaze on an object long enough to fire it, coming from empty sky.
    void Gaze(const SceneObject& target, double seconds = 1.2)
    {
        LookAway();
        LookAt(target);
        RunSeconds(seconds);
    }
    SceneObject* Find(const std::string& path) { return GetScene().Find(path); }
    std::string CurrentPanorama() { return MainController::Instance()->CurrentPanoramaUID(); }
};

}  // namespace

TEST_F(VRRoadTest, AHotspotAndTheMenuChangePanoramasInVRAndLeavingShowsTheLastOnesMarkers)
{
    OpenPreview("preview.json");
    EnterVR();
    auto* menu = VRCurveUIController::Instance();
    EXPECT_EQ(menu->GetPageState(), VRCurveUIController::PageState::None);
    EXPECT_EQ(ShownMarkerIds(MarkerScene::PathViewerVR), (std::vector<std::string>{"MkA1", "MkA2", "MkA3"}));
    ASSERT_TRUE(Find(VRScene::PathButtonMenu) != nullptr);

    // A hotspot badge moves to the next panorama, in the headset.
    SceneObject* hotspot = Badge(MarkerScene::PathViewerVR, "MkA1");
    ASSERT_NE(hotspot, nullptr);
    Gaze(*hotspot);
    EXPECT_TRUE(
        Logs().Has("[MainController.OnReceiveUpdatePanoramaUIDCommand] Update panorama UID = PnCourt02"));
    EXPECT_EQ(CurrentPanorama(), "PnCourt02");
    EXPECT_EQ(ShownMarkerIds(MarkerScene::PathViewerVR), (std::vector<std::string>{"MkB1", "MkB2"}));

    // The menu button opens the building page with the open building only.
    Gaze(*Find(VRScene::PathButtonMenu));
    EXPECT_EQ(menu->GetPageState(), VRCurveUIController::PageState::SelectBuilding);
    EXPECT_EQ(menu->GetMenuState(), VRCurveUIController::MenuState::On);
    SceneObject* building = Find(std::string(VRScene::PathBuildingLoader) + "/Harbour View Residence");
    ASSERT_NE(building, nullptr);
    EXPECT_FALSE(Find(VRScene::PathButtonHome));

    // The building opens its panorama page: one group per category, in file order.
    Gaze(*building);
    EXPECT_EQ(menu->GetPageState(), VRCurveUIController::PageState::SelectPanorama);
    EXPECT_TRUE(Find(VRScene::PathButtonHome));
    EXPECT_TRUE(Find(VRScene::PathBuildingTitle));
    RunSeconds(0.5);
    SceneObject* entrance = Find(std::string(VRScene::PathPanoramaLoader) + "/Entrance/RoomList/Entrance_0");
    ASSERT_NE(entrance, nullptr);

    // A panorama button switches the view and closes the menu.
    Gaze(*entrance);
    EXPECT_EQ(CurrentPanorama(), "PnStreet03");
    EXPECT_EQ(menu->GetMenuState(), VRCurveUIController::MenuState::Off);
    EXPECT_FALSE(Find(VRScene::PathButtonHome));
    EXPECT_EQ(ShownMarkerIds(MarkerScene::PathViewerVR), (std::vector<std::string>{"MkC1", "MkC2", "MkC3"}));

    // The back key leaves in one press, with the flat markers of the panorama shown now.
    LookAway();
    BackKey();
    ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnLeaveVR]"); }, 10));
    RunFrames(3);
    EXPECT_EQ(Logs().Count("[MainController.OnLeaveVR]"), 1);
    EXPECT_FALSE(XRSettings::IsRendering());
    EXPECT_TRUE(Find(ModuleScene::PathButtonEnterVR));
    EXPECT_EQ(BackStateController::Instance()->TopState(), BackState::State::Preview);
    EXPECT_EQ(MarkerController::Instance()->GetCurrentViewer()->CurrentMode, StandPointMode::VRPreview);
    EXPECT_EQ(ShownMarkerIds(MarkerScene::PathViewerPreview),
              (std::vector<std::string>{"MkC1", "MkC2", "MkC3"}));
    EXPECT_TRUE(ShownMarkerIds(MarkerScene::PathViewerVR).empty());
    EXPECT_EQ(menu->GetPageState(), VRCurveUIController::PageState::None);
}

TEST_F(VRRoadTest, AGazeOpensATagCardInTheHeadsetAndLookingAwayClosesIt)
{
    OpenPreview("preview.json");
    EnterVR();
    SceneObject* tag = Badge(MarkerScene::PathViewerVR, "MkA2");
    ASSERT_NE(tag, nullptr);
    Gaze(*tag, 1.6);
    SceneObject* card = GetScene().Find("CardboardRoot/CameraRigCurved/CurvedUI/VRMode - Tag");
    ASSERT_NE(card, nullptr);
    SceneObject* content = card->GetTransform().Find("Content") != nullptr
                               ? &card->GetTransform().Find("Content")->GetSceneObject()
                               : nullptr;
    ASSERT_NE(content, nullptr);
    EXPECT_GT(content->GetTransform().GetLocalScale().x, 0.0f);
    EXPECT_FALSE(tag->IsActiveSelf());
    // The card lies where the badge was and stays there while the head turns; the gaze rests on
    // it, then leaves.
    LookAt(card->GetTransform().GetPosition());
    RunSeconds(0.3);
    EXPECT_GT(content->GetTransform().GetLocalScale().x, 0.0f);
    LookAway();
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(content->GetTransform().GetLocalScale().x, 0.0f);
    EXPECT_TRUE(tag->IsActiveSelf());
}
