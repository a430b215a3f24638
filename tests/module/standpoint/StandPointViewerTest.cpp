/*
 * Fills the scene's preview, editor and headset viewers with records decoded from JSON and checks
 * the badges they create. CreateSpot turns records into badges, GetExistantMarker finds one by id,
 * and Release empties the viewer again; destroyed badges are counted only after another frame.
 * Positions are stored in the web viewer's axes and shown in the engine's, so many expected values
 * here are conversions between the two. The editor tests also cover new markers, highlighting and
 * a drag fed in as touch frames, which must write back to the record.
 */
#include "module/standpoint/StandPointViewer.h"

#include <gtest/gtest.h>

#include "module/core/EventManager.h"
#include "module/core/commands/NotifyEditorUpdateDataAttributeCommand.h"
#include "module/standpoint/StandPointEventMediator.h"
#include "tests/module/standpoint/StandPointSceneFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::MarkerScene;
using namespace Quorvane::Module::StandPoint;

namespace {

// Goes through JSON and Decode, so the records take the same form as decoded request data. The
// next panorama is "Next" plus the id, which the label test relies on.
StandPointData::Ptr Record(const std::string& id, const std::string& type, Vector3 position,
                           const std::string& icon = "")
{
    nlohmann::ordered_json json = {{"objectId", id},
                                   {"type", type},
                                   {"nextPanoramaId", "Next" + id},
                                   {"position", {{"x", position.x}, {"y", position.y}, {"z", position.z}}},
                                   {"iconType", icon}};
    return StandPointData::Decode(json.dump());
}

class StandPointViewerTest : public Quorvane::Testing::StandPointSceneFixture
{
protected:
    StandPointViewer* Viewer(const char* path)
    {
        return GetScene().Find(path)->GetComponent<StandPointViewer>();
    }
    // A released viewer has no marker container at all, and this reports it as an empty list. Ids
    // come in the container's own order, which the tests compare with the order of the records.
    static std::vector<std::string> Ids(const StandPointViewer& viewer)
    {
        std::vector<std::string> ids;
        if (viewer.Markers())
        {
            for (const auto& [id, badge] : *viewer.Markers())
            {
                ids.push_back(id);
            }
        }
        return ids;
    }
};

// The tolerance is absolute. Near 2500 neighbouring floats lie about 0.00024 apart, so for the
// headset distances it amounts to asking for the exact value.
void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST_F(StandPointViewerTest, BadgesLieInTheMarkersDirectionOnTheUnitSphereOrFarOutInTheHeadset)
{
    // A stored (x, y, z) is normalised and becomes (-z, y, -x), so its length does not matter. For
    // (-90, 120, 160) the length is about 219.317, giving (-0.729537, 0.547153, 0.410365), with no
    // nudge as z is not 0. In the headset (-3, 0, 4) becomes (-0.8, 0, 0.6), then (-2, 0, 1.5),
    // then (-2000, 0, 1500). The nudge comes between the two factors: 0.01 ends as 10, where
    // nudging before the 2.5 would give 25.
    const struct
    {
        const char* path;
        Vector3 stored;
        Vector3 placed;
    } cases[] = {
        // The direction (0, 0, -1) is the engine's (1, 0, 0); a z of 0 is always nudged to 0.01.
        {MarkerScene::PathViewerPreview, {0, 0, -209}, {1, 0, 0.01f}},
        {MarkerScene::PathViewerPreview, {0, 0, -5}, {1, 0, 0.01f}},
        {MarkerScene::PathViewerPreview, {0, 209, 0}, {0, 1, 0.01f}},
        {MarkerScene::PathViewerPreview, {-209, 0, 0}, {0, 0, 1}},
        {MarkerScene::PathViewerPreview, {0, -120, 160}, {-0.8f, -0.6f, 0.01f}},
        {MarkerScene::PathViewerPreview, {-90, 120, 160}, {-0.729537f, 0.547153f, 0.410365f}},
        {MarkerScene::PathViewerEditor, {0, 0, -209}, {1, 0, 0.01f}},
        // Headset: 2.5 units out, then a thousand times farther.
        {MarkerScene::PathViewerVR, {0, 0, -209}, {2500, 0, 10}},
        {MarkerScene::PathViewerVR, {-3, 0, 4}, {-2000, 0, 1500}},
    };
    for (const auto& c : cases)
    {
        StandPointViewer* viewer = Viewer(c.path);
        viewer->CreateSpot({Record("M", "point", c.stored)}, nullptr);
        StandPointBehaviour* badge = viewer->GetExistantMarker("M");
        ASSERT_NE(badge, nullptr) << c.path;
        ExpectNear(badge->GetTransform().GetLocalPosition(), c.placed);
        ExpectNear(badge->GetTransform().GetLocalScale(), viewer->DoorScale);
        // Numbering starts at 1 again for each fill, as several cases reuse the same viewer.
        EXPECT_EQ(badge->GetSceneObject().GetName(), "Door 1 [point]");
        EXPECT_EQ(badge->CurrentMode(), viewer->CurrentMode);
        // Empties the viewer so that the next case on the same path finds only its own badge under
        // the shared id "M".
        viewer->Release();
    }
}

TEST_F(StandPointViewerTest, EachModeShowsTheKindsItSupportsAndPopupsNowhere)
{
    std::vector<StandPointData::Ptr> records = {Record("P", "point", {0, 0, -1}),
                                                Record("T", "tag", {0, 0, 1}), Record("M", "memo", {1, 0, 0}),
                                                Record("X", "popup", {-1, 0, 0})};
    const char* popupLine =
        "[StandPointViewer.InstantiateStandPoint] Current type [popup] doesn't be supported";
    StandPointViewer* preview = Viewer(MarkerScene::PathViewerPreview);
    // The label function receives the record's next panorama id, here "NextP" for the record "P".
    preview->CreateSpot(records, [](const std::string& next) { return "to " + next; });
    EXPECT_EQ(Ids(*preview), (std::vector<std::string>{"P", "T", "M"}));
    EXPECT_EQ(Logs().Count(popupLine), 1);
    // The count is that of the records handed in, the unsupported popup included, not that of the
    // badges made.
    EXPECT_TRUE(Logs().Has("[StandPointViewer.TurnOn] List count is [4]"));
    EXPECT_EQ(GetScene().Find("Markers/MarkerViewerPreview/Door 3 [memo]") != nullptr, true);
    // Only point badges show their label, which the label function gave them.
    EXPECT_EQ(preview->GetExistantMarker("P")->PointTitle->GetText(), "to NextP");
    EXPECT_TRUE(preview->GetExistantMarker("P")->PointTitle->GetSceneObject().IsActiveInHierarchy());
    EXPECT_FALSE(preview->GetExistantMarker("T")->PointTitle->GetSceneObject().IsActiveInHierarchy());
    EXPECT_EQ(preview->GetExistantMarker("M")->CurrentKind(), StandPointBehaviour::BehaviourType::Memo);

    Logs().Clear();
    StandPointViewer* editor = Viewer(MarkerScene::PathViewerEditor);
    editor->CreateSpot(records, nullptr);
    // The editor takes only points. It drops the other kinds without the popup line that the
    // preview logs.
    EXPECT_EQ(Ids(*editor), (std::vector<std::string>{"P"}));
    EXPECT_EQ(Logs().Count(popupLine), 0);

    // A second fill releases the first; a release logs how many badges went.
    Logs().Clear();
    preview->CreateSpot({records[0]}, nullptr);
    // Three badges existed for the four records, and the release counts badges.
    EXPECT_TRUE(Logs().Has("[StandPointViewer.Release] Release count = 3"));
    preview->Release();
    EXPECT_FALSE(preview->Markers().has_value());
    RunFrames(1);
    // The frame before this lets the releases take effect in the scene. The one badge left is "P"
    // in the editor viewer, which is still filled.
    EXPECT_EQ(GetScene().FindComponents<StandPointBehaviour>().size(), 1u);
}

TEST_F(StandPointViewerTest, ReleasingAnEmptyContainerDoesNothingAndUnknownIdsAreReported)
{
    StandPointViewer* viewer = Viewer(MarkerScene::PathViewerVR);
    viewer->Release();
    // With nothing to release, even the count line is left out, so a logged release means that
    // badges existed.
    EXPECT_EQ(Logs().CountPrefix("[StandPointViewer.Release]"), 0);
    EXPECT_EQ(viewer->GetExistantMarker("nope"), nullptr);
    EXPECT_TRUE(
        Logs().Has(LogLevel::Error, "[StandPointViewerForEditor.GetExistantMarker] Invalid uid = nope"));
}

TEST_F(StandPointViewerTest, IconsComeFromThePackagedSpritesOrAreReportedMissing)
{
    StandPointViewer* viewer = Viewer(MarkerScene::PathViewerPreview);
    // "A" names an icon without a packaged sprite and must be reported. "B" has an empty icon type
    // and falls back to its type, memo, so no path ending in a bare "Spot-" may be looked up.
    viewer->CreateSpot({Record("A", "point", {0, 0, -1}, "no-such-icon"), Record("B", "memo", {0, 0, 1}, "")},
                       nullptr);
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[StandPointBehaviour.SetIcon] Can not find path [Image/Spot-no-such-icon]"));
    // Without an icon type the marker type names the icon.
    EXPECT_FALSE(Logs().Has("[StandPointBehaviour.SetIcon] Can not find path [Image/Spot-]"));
}

TEST_F(StandPointViewerTest, EditHighlightingTintsThePointsAndOnlyTheEditedOneDrags)
{
    StandPointViewer* editor = Viewer(MarkerScene::PathViewerEditor);
    editor->CreateSpot({Record("A", "point", {0, 0, -1}), Record("B", "point", {0, 0, 1})}, nullptr);
    StandPointBehaviour* a = editor->GetExistantMarker("A");
    StandPointBehaviour* b = editor->GetExistantMarker("B");
    // The record passed in selects the badge to edit: that one keeps its white tint, while the
    // other points turn half grey.
    editor->SetViewItemDragState(true, a->CurrentData());
    EXPECT_TRUE(a->IsEnableDrag());
    EXPECT_FALSE(b->IsEnableDrag());
    EXPECT_EQ(a->PointImage->GetColor(), Color::White());
    EXPECT_EQ(b->PointImage->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // Dragging disables the badge's button.
    EXPECT_FALSE(a->GetSceneObject().GetComponent<Button>()->IsInteractable());
    // Switching off needs no record, since it resets every point: the drag ends, the tint returns
    // to white and the button works again.
    editor->SetViewItemDragState(false, nullptr);
    EXPECT_FALSE(a->IsEnableDrag());
    EXPECT_EQ(b->PointImage->GetColor(), Color::White());
    EXPECT_TRUE(a->GetSceneObject().GetComponent<Button>()->IsInteractable());
}

TEST_F(StandPointViewerTest, AnEditorMarkerIsANewPointOneUnitInFrontOfTheCamera)
{
    StandPointViewer* editor = Viewer(MarkerScene::PathViewerEditor);
    StandPointBehaviour* badge = editor->CreateEditorMarker();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->IsNewMarker());
    EXPECT_EQ(badge->GetSceneObject().GetName(), "Door default");
    const StandPointData::Ptr& record = badge->CurrentData();
    EXPECT_EQ(record->Type(), "point");
    EXPECT_EQ(record->IconType(), "point");
    // The id is a decimal number.
    EXPECT_NO_THROW((void)std::stoll(record->ObjectID().value_or("")));
    // Read from the viewer's own camera, so the expected position follows whatever direction that
    // camera has. For a forward of (0, 0, 1) the stored position is (-209, 0, 0).
    Vector3 forward = editor->CameraTrans->Forward();
    ExpectNear(badge->GetTransform().GetLocalPosition(), forward);
    // Stored in the web viewer's frame on the sphere of radius 209: the camera looks along +z.
    ExpectNear(record->Position(), Vector3{-forward.z, forward.y, -forward.x} * 209.0f);
    // The new badge is registered under its generated id, so later lookups treat it like one made
    // from a record.
    EXPECT_EQ(editor->GetExistantMarker(record->ObjectID().value_or("")), badge);
}

TEST_F(StandPointViewerTest, AnEditDragMovesTheBadgeAndItsRecordAndReportsTheEnd)
{
    std::vector<Vector3> reported;
    Quorvane::Module::EventRelative::EventManager::Instance()->AddListener(
        Quorvane::Module::EventRelative::EventDelegate<NotifyEditorUpdateDataAttributeCommand>(
            this, "updates", [&reported](const NotifyEditorUpdateDataAttributeCommand& command) {
                // The attribute travels as std::any. The cast throws if the command carries
                // anything but a Vector3, so the type is checked along with the value.
                reported.push_back(std::any_cast<Vector3>(command.NewAttribute()));
            }));
    StandPointViewer* editor = Viewer(MarkerScene::PathViewerEditor);
    // The camera looks along +z; the record straight ahead is stored at x = -209.
    editor->CreateSpot({Record("A", "point", {-209, 0, 0})}, nullptr);
    StandPointBehaviour* badge = editor->GetExistantMarker("A");
    Vector3 before = badge->CurrentData()->Position();

    // Without the drag switched on, a drag changes nothing.
    auto drag = [this](Vector2 from, Vector2 to) {
        // Each frame's delta is taken from the point before it. For the drags below that is (0,
        // 0), then (260, 0), then (0, 0) at the end, with one scene frame run after each touch so
        // that every phase is handled separately.
        Vector2 last = from;
        for (auto [point, phase] : {std::pair{from, TouchPhase::Began}, std::pair{to, TouchPhase::Moved},
                                    std::pair{to, TouchPhase::Ended}})
        {
            InputFrame frame;
            frame.touches.push_back({0, point, point - last, phase});
            last = point;
            Input::Feed(frame);
            RunFrames(1);
        }
    };
    drag({640, 360}, {900, 360});
    EXPECT_EQ(badge->CurrentData()->Position(), before);
    EXPECT_TRUE(reported.empty());

    // The same gesture is repeated, so the switch is the only difference between the drag that
    // does nothing and the one that moves the badge.
    editor->SetViewItemDragState(true, badge->CurrentData());
    drag({640, 360}, {900, 360});
    RunFrames(1);
    Vector3 after = badge->CurrentData()->Position();
    // The drag changes the direction only; the record stays on the sphere of radius 209 that
    // stored positions use.
    EXPECT_NEAR(after.Magnitude(), 209.0f, 1e-2f);
    // Dragged to the right of the view: the engine direction gains +x, which is -z stored.
    EXPECT_LT(after.z, -1.0f);
    // One report for the whole gesture, not one for each touch phase, and it carries the final
    // position.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], after);
}

TEST_F(StandPointViewerTest, ARepeatedMarkerIdGetsOneBadgeSoReleasingLeavesNoBadgeBehind)
{
    StandPointViewer* viewer = Viewer(MarkerScene::PathViewerPreview);
    viewer->CreateSpot({Record("Twin", "point", {0, 0, -209}), Record("Twin", "memo", {0, 0, 209}),
                        Record("Single", "tag", {209, 0, 0})},
                       nullptr);
    EXPECT_EQ(Ids(*viewer), (std::vector<std::string>{"Twin", "Single"}));
    EXPECT_TRUE(
        Logs().Has(LogLevel::Warning, "[StandPointViewer.InstantiateStandPoint] Repeated marker id = Twin"));
    // Counts the badge components below the parent object, inactive ones included, rather than the
    // viewer's container. A badge that was created but not registered would show up only here.
    auto badges = [&] {
        return viewer->DoorParent->GetSceneObject().GetComponentsInChildren<StandPointBehaviour>(true).size();
    };
    // Three records, two distinct ids, two badges.
    EXPECT_EQ(badges(), 2u);
    viewer->Release();
    RunFrames(1);
    EXPECT_EQ(badges(), 0u);
}
