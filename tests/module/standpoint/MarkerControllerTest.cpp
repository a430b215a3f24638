/*
 * Checks how the marker controller fills the viewer that belongs to a mode, empties the viewers
 * again, and follows a hotspot to another panorama. Each test opens a preview, which already fills
 * the preview viewer, and then drives the controller with markers taken from the main model.
 * Results are read from the viewers in the scene, found by path, and from log lines where order or
 * number matters. Following a hotspot also reaches the stickers, the panorama picture and, a frame
 * later, the main controller.
 */
#include "module/standpoint/MarkerController.h"

#include <gtest/gtest.h>

#include "module/core/MainModel.h"
#include "module/editor/MarkerEditor.h"
#include "module/standpoint/StandPointViewer.h"
#include "tests/module/standpoint/StandPointSceneFixture.h"

using Quorvane::Module::MarkerScene;
using namespace Quorvane::Module::StandPoint;

namespace {

class MarkerControllerTest : public Quorvane::Testing::StandPointSceneFixture
{
protected:
    // Inactive objects are searched too, so a container can be read whether or not it is shown.
    // The path must exist, as the result is used unchecked.
    StandPointViewer* Viewer(const char* path)
    {
        return GetScene().FindIncludingInactive(path)->GetComponent<StandPointViewer>();
    }
    // Returns an empty list both when the viewer has no marker map and when the map is empty;
    // tests that care about the difference ask Markers() directly.
    std::vector<std::string> Ids(const char* path)
    {
        std::vector<std::string> ids;
        if (const auto& markers = Viewer(path)->Markers())
        {
            for (const auto& [id, badge] : *markers)
            {
                ids.push_back(id);
            }
        }
        return ids;
    }
    // Dereferences the model's answer unchecked, so it suits only panoramas that have markers.
    MarkerController::MarkerList Markers(const std::string& panorama)
    {
        return *MainModel::Instance()->GetMarkers(panorama);
    }
};

}  // namespace

TEST_F(MarkerControllerTest, EachModeFillsItsOwnContainerWithEmptyHotspotLabelsAndReleaseEmptiesAllThree)
{
    OpenPreview(Request("preview.json"));
    MarkerController* controller = MarkerController::Instance();
    EXPECT_EQ(controller->GetCurrentViewer(), Viewer(MarkerScene::PathViewerPreview));
    EXPECT_EQ(Ids(MarkerScene::PathViewerPreview), (std::vector<std::string>{"MkA1", "MkA2", "MkA3"}));

    // Both modes get the same PnLiving01 list, but the editor ends up with MkA1 alone while the
    // headset shows all three.
    const struct
    {
        StandPointMode mode;
        const char* path;
        std::vector<std::string> ids;
    } cases[] = {{StandPointMode::Edit, MarkerScene::PathViewerEditor, {"MkA1"}},
                 {StandPointMode::InGlass, MarkerScene::PathViewerVR, {"MkA1", "MkA2", "MkA3"}}};
    for (const auto& c : cases)
    {
        controller->Create(c.mode, Markers("PnLiving01"));
        EXPECT_EQ(controller->GetCurrentViewer(), Viewer(c.path));
        EXPECT_EQ(Ids(c.path), c.ids);
        // MkA1 is the one marker present in both rows, so it can stand for either container.
        StandPointBehaviour* hotspot = Viewer(c.path)->GetExistantMarker("MkA1");
        ASSERT_NE(hotspot, nullptr);
        // The "?" replaces a missing title, so the title has to be present and empty to pass.
        EXPECT_EQ(hotspot->CurrentData()->PointTitle().value_or("?"), "");
    }

    // Drops anything logged while the containers were filled, leaving only the lines of this
    // Release.
    Logs().Clear();
    controller->Release();
    for (const char* path :
         {MarkerScene::PathViewerEditor, MarkerScene::PathViewerPreview, MarkerScene::PathViewerVR})
    {
        // Release leaves no map at all, which is not the same as an empty one.
        EXPECT_FALSE(Viewer(path)->Markers().has_value()) << path;
    }
    // Editor, preview and headset, in that order.
    std::vector<std::string> releases;
    for (const auto& line : Logs().Lines())
    {
        if (line.text.starts_with("[StandPointViewer.Release]"))
        {
            releases.push_back(line.text);
        }
    }
    // The counts match what was filled above: one in the editor, three in the preview from
    // OpenPreview, three in the headset.
    EXPECT_EQ(releases, (std::vector<std::string>{"[StandPointViewer.Release] Release count = 1",
                                                  "[StandPointViewer.Release] Release count = 3",
                                                  "[StandPointViewer.Release] Release count = 3"}));
}

TEST_F(MarkerControllerTest, FollowingAHotspotInTheHeadsetFillsTheHeadsetContainerAndChangesThePanorama)
{
    OpenPreview(Request("preview.json"));
    MarkerController* controller = MarkerController::Instance();
    StandPointData::Ptr hotspot = Markers("PnLiving01").front();
    // The expectations below hold only for MkA1, whose target is PnCourt02, so the test stops if
    // another marker comes first.
    ASSERT_EQ(hotspot->ObjectID().value_or(""), "MkA1");
    Logs().Clear();
    controller->OnReceiveChangePanoramaAndMarker(StandPointMode::InGlass, hotspot, nullptr);
    EXPECT_EQ(controller->GetCurrentViewer(), Viewer(MarkerScene::PathViewerVR));
    EXPECT_EQ(Ids(MarkerScene::PathViewerVR), (std::vector<std::string>{"MkB1", "MkB2"}));
    EXPECT_TRUE(Logs().Has("[StickerController.Initialize] Sticker pano UID = PnCourt02"));
    // Exactly one line is wanted, so loading the picture twice for one change would fail here.
    EXPECT_EQ(Logs().CountPrefix("[PanoramaSephere.PreprocessPanoramaData] current path = "), 1);
    EXPECT_TRUE(Logs().Has("[PanoramaSephere.PreprocessPanoramaData] current path = " +
                           MainModel::Instance()->GetPanoramaPath("PnCourt02")));
    // The main controller hears of the new panorama on the next frame.
    RunFrames(1);
    EXPECT_EQ(MainController::Instance()->CurrentPanoramaUID(), "PnCourt02");

    // A hotspot to a panorama without markers or picture leaves an empty container.
    auto nowhere = std::make_shared<StandPointData>(*hotspot);
    // The target is changed on a copy, leaving the marker that the list points to as it was.
    nowhere->UpdateEditorAttribute(static_cast<int>(MarkerEditor::DataAction::UpdateNextPanoUID),
                                   std::string("PnNowhere"));
    controller->OnReceiveChangePanoramaAndMarker(StandPointMode::VRPreview, nowhere, nullptr);
    // Both checks are needed, since Ids is also empty without a map. The preview held three
    // markers from OpenPreview, so this shows that the old ones are gone as well.
    EXPECT_TRUE(Viewer(MarkerScene::PathViewerPreview)->Markers().has_value());
    EXPECT_TRUE(Ids(MarkerScene::PathViewerPreview).empty());
}
