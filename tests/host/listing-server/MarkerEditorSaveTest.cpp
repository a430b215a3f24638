// The marker editor saving through the module's REST client to the reference listing server, as a
// user does it: add a hotspot, drag it, choose where it leads and the arrival angle, accept the
// way back, save; then delete both and save again. And a server that fails.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/net/NetworkSession.h"
#include "module/core/commands/NotifyEditorClickMarkerCommand.h"
#include "module/core/commands/NotifyEditorSaveMarkerCommand.h"
#include "module/core/commands/NotifyEditorUpdateDataAttributeCommand.h"
#include "module/services/APIManager.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointHelper.h"
#include "module/ui/Localization.h"
#include "tests/host/listing-server/RunningListingServer.h"
#include "tests/module/editor/MarkerEditorTestFixture.h"
#include "tests/support/TestHttpServer.h"

namespace {

using Quorvane::Engine::Json;
using Quorvane::Engine::NetworkSession;
using Quorvane::Engine::Vector3;
using Quorvane::Module::EditorScene;
using Quorvane::Module::ModuleScene;
using Quorvane::Module::StandPoint::MarkerEditor;
using Quorvane::Module::StandPoint::StandPointHelper;
using Quorvane::Tests::RunningListingServer;
using State = MarkerEditor::State;

// Drives the editor by button presses and queued commands, then looks at the result in up to three
// places: the server's store, the module's model and the preview on screen.
class MarkerEditorSaveTest : public Quorvane::Testing::MarkerEditorFixture
{
protected:
    // The session is a singleton that outlives the test, so the destructor sets the wait to zero;
    // otherwise the 2 ms would carry over into later tests of the same process.
    MarkerEditorSaveTest() { NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2)); }
    ~MarkerEditorSaveTest() override { NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(0)); }

    // The preview request with the server's address and the identity it accepts.
    std::string RequestFor(const std::string& url) const
    {
        // Just serverInfo is replaced; the panoramas and markers stay those of preview.json, which
        // a test can also seed into the server so that both sides start with the same ids.
        Json request = Json::parse(Request("preview.json"));
        request["serverInfo"] = RunningListingServer::ServerInfo(url);
        return request.dump();
    }

    // Opens an existing marker for editing by sending the click command with the badge's own data.
    // The marker needs a badge on screen. A failed ASSERT here leaves this helper but not the
    // calling test, which goes on.
    void Select(const std::string& id)
    {
        auto* badge = Badge(id);
        ASSERT_NE(badge, nullptr) << id;
        Queue<NotifyEditorClickMarkerCommand>(badge->CurrentData(), Quorvane::Engine::Ref(badge));
        // The command is queued, not run in the call, so frames must pass before the state can be
        // checked.
        RunSeconds(0.2);
        ASSERT_EQ(Editor().CurrentState(), State::EditMarkerStyle);
    }
    // Acts on whichever marker is being edited, so Select or the add button has to come first. The
    // answer confirms the question that the delete button raises.
    void DeleteEdited()
    {
        Press(EditorScene::PathButtonDelete);
        Answer(true);
    }
    // Saves and waits until the editor has left (the client waits at most 15 s).
    void SaveAndLeave()
    {
        // Every completed save writes the same leave line. Without clearing, the second save of a
        // test would find the line of the first and go on before its own requests were done.
        Logs().Clear();
        Press(EditorScene::PathButtonSave);
        // At 60 frames a second this allows 20 seconds, more than the client's own limit, so a
        // save that times out still gets to leave.
        ASSERT_TRUE(RunUntil(
            [this] { return Logs().Has("[MainController.OnReceiveMarkerEditorLeaveCommand]"); }, 60 * 20));
        RunFrames(2);
    }
    // One change and one creation in one save: MkA1 gets another icon, and a hotspot to the
    // street is added.
    void ChangeAnIconAddAHotspotAndSave()
    {
        Select("MkA1");
        Press(std::string(EditorScene::PathIconSelector) + "/" + EditorScene::IconButtonPrefix + "4");
        Press(EditorScene::PathButtonClose);
        Press(EditorScene::PathButtonAdd, 0.2);
        TapCell("PnStreet03");
        Press(EditorScene::PathButtonDone);
        // Declining the way back keeps it to one new hotspot; accepting would create a second
        // marker in PnStreet03.
        Answer(false);
        SaveAndLeave();
    }
    // Turns the parent of the pitch transform, so the heading changes while the pitch transform's
    // own rotation stays. The angle is absolute: Yaw(75) after Yaw(30) faces 75, not 105.
    void Yaw(float degrees)
    {
        Editor().mCameraPitchTrans->GetParent()->SetEulerAngles({0.0f, degrees, 0.0f});
    }

    // Gives the first match, or a null value when there is none, which callers test with
    // is_null(). A marker without the key counts as having an empty string there.
    static Json Find(const Json& markers, const std::string& key, const std::string& value)
    {
        for (const Json& marker : markers)
        {
            if (marker.value(key, "") == value)
            {
                return marker;
            }
        }
        return Json();
    }
    // The list is dereferenced unchecked, so the panorama must be one the model knows.
    static std::size_t ModelCount(const std::string& panorama)
    {
        return MainModel::Instance()->GetMarkers(panorama)->size();
    }
    // Looks at the current viewer alone, so ask about a marker of the panorama being shown. The
    // result is also false while there is no viewer or it has no markers.
    static bool PreviewShows(const std::string& id)
    {
        auto* viewer = MarkerController::Instance()->GetCurrentViewer();
        return viewer != nullptr && viewer->Markers() && viewer->Markers()->count(id) != 0;
    }
};

TEST_F(MarkerEditorSaveTest, AHotspotWithItsWayBackIsSavedAndThenDeleted)
{
    RunningListingServer server;
    // The store gets the same request the preview opens with. Counts are then taken before the
    // edit, so the checks below measure what was added and do not depend on how many markers the
    // sample has.
    server.Store().Seed(Json::parse(Request("preview.json")));
    const std::size_t livingBefore = server.Store().ListMarkers("PnLiving01").size();
    const std::size_t courtBefore = server.Store().ListMarkers("PnCourt02").size();
    OpenPreview(RequestFor(server.BaseUrl()));

    // Add, drag, choose the courtyard, turn to the arrival angle, confirm the way back.
    EnterFeature(ModuleScene::PathButtonEditMarker);
    // The heading at the moment of adding matters later: the way back gets its arrival angle from
    // these 30 degrees.
    Yaw(30.0f);
    Press(EditorScene::PathButtonAdd, 0.2);
    ASSERT_EQ(Editor().CurrentState(), State::EditMarkerStyle);
    // The command carries a direction of length 1 in A-Frame coordinates. The saved position is
    // expected on a sphere of radius 209, so x and z should each be about 0.707 * 209 = 147.8 in
    // size.
    const Vector3 dragged = StandPointHelper::VectorEngineToAFrame(Vector3(1.0f, 0.0f, -1.0f).Normalized());
    Queue<NotifyEditorUpdateDataAttributeCommand>(MarkerEditor::DataAction::UpdatePosition,
                                                  std::any(dragged));
    RunFrames(1);
    TapCell("PnCourt02");
    ASSERT_EQ(Editor().CurrentState(), State::EditNextPanoramaAngle);
    // This second heading is the view on arriving in the courtyard, and is stored with the hotspot
    // as its nextRotation.
    Yaw(75.0f);
    Press(EditorScene::PathButtonDone);
    // Accepting the way back makes one save create two markers, one in each panorama, hence the
    // two requests expected in the log.
    Answer(true);
    ASSERT_EQ(Editor().CurrentState(), State::EditMarker);
    EXPECT_TRUE(ButtonAt(EditorScene::PathButtonSave)->IsEnabled());
    SaveAndLeave();
    EXPECT_TRUE(Logs().Has("[APIManager.UpdateMarkersAsync] Total request = 2"));

    // The server holds both, with server-made ids.
    Json living = server.Store().ListMarkers("PnLiving01");
    Json court = server.Store().ListMarkers("PnCourt02");
    ASSERT_EQ(living.size(), livingBefore + 1);
    ASSERT_EQ(court.size(), courtBefore + 1);
    // New markers are listed last, so back() picks the one just created in each panorama.
    Json hotspot = living.back();
    Json back = court.back();
    EXPECT_EQ(hotspot["type"], "point");
    EXPECT_EQ(hotspot["nextPanoramaId"], "PnCourt02");
    EXPECT_NEAR(hotspot["position"]["x"].get<float>(), dragged.Normalized().x * 209.0f, 0.5f);
    EXPECT_NEAR(hotspot["position"]["z"].get<float>(), dragged.Normalized().z * 209.0f, 0.5f);
    const Vector3 arrival = StandPointHelper::EulerAngleEngineToAFrame({0.0f, 75.0f, 0.0f});
    EXPECT_NEAR(hotspot["nextRotation"]["y"].get<float>(), arrival.y, 0.5f);
    EXPECT_EQ(back["nextPanoramaId"], "PnLiving01");
    EXPECT_EQ(back["iconType"], "point");
    // Someone coming back looks the opposite way from where the hotspot was added: 30 + 180 = 210
    // degrees. The same heading may be stored as -150; remainder by 360 turns that difference of a
    // full turn into 0.
    const Vector3 backArrival = StandPointHelper::EulerAngleEngineToAFrame({0.0f, 30.0f + 180.0f, 0.0f});
    EXPECT_NEAR(std::remainder(back["nextRotation"]["y"].get<float>() - backArrival.y, 360.0f), 0.0f, 0.5f);
    const std::string hotspotId = hotspot["objectId"];
    const std::string backId = back["objectId"];
    EXPECT_NE(hotspotId, backId);

    // The model and the preview have them too; the editor is empty and idle.
    EXPECT_EQ(ModelCount("PnLiving01"), livingBefore + 1);
    EXPECT_EQ(ModelCount("PnCourt02"), courtBefore + 1);
    EXPECT_TRUE(PreviewShows(hotspotId));
    EXPECT_EQ(Editor().CurrentState(), State::Idle);
    // Once saved, nothing may remain pending, or the next save would send the same creations
    // again.
    EXPECT_FALSE(Editor().IsExistAnyEditingData());
    EXPECT_TRUE(Editor().MapCreateReversed().empty());

    // Delete the hotspot here, then browse to the courtyard and delete its way back.
    EnterFeature(ModuleScene::PathButtonEditMarker);
    Select(hotspotId);
    DeleteEdited();
    SaveAndLeave();
    // SaveAndLeave cleared the log, so this line belongs to the deletion alone and not to the
    // earlier save.
    EXPECT_TRUE(Logs().Has("[APIManager.UpdateMarkersAsync] Total request = 1"));
    EnterFeature(ModuleScene::PathButtonChangePanorama);
    RunFrames(2);
    TapCell("PnCourt02");
    RunFrames(2);
    Press(EditorScene::PathButtonClose);
    RunFrames(2);
    // The way back belongs to PnCourt02, so that panorama has to be the current one before its
    // badge can be selected.
    ASSERT_EQ(MainController::Instance()->CurrentPanoramaUID(), "PnCourt02");
    EnterFeature(ModuleScene::PathButtonEditMarker);
    Select(backId);
    DeleteEdited();
    SaveAndLeave();

    EXPECT_TRUE(Find(server.Store().ListMarkers("PnLiving01"), "objectId", hotspotId).is_null());
    EXPECT_TRUE(Find(server.Store().ListMarkers("PnCourt02"), "objectId", backId).is_null());
    // With the counts back at their starting values, the deletions removed the two new markers and
    // no seeded one.
    EXPECT_EQ(server.Store().ListMarkers("PnLiving01").size(), livingBefore);
    EXPECT_EQ(server.Store().ListMarkers("PnCourt02").size(), courtBefore);
    EXPECT_EQ(ModelCount("PnLiving01"), livingBefore);
    EXPECT_EQ(ModelCount("PnCourt02"), courtBefore);
    EXPECT_FALSE(PreviewShows(backId));
}

TEST_F(MarkerEditorSaveTest, TheDefaultAngleIsStoredOnTheServerAndInTheModel)
{
    RunningListingServer server;
    server.Store().Seed(Json::parse(Request("preview.json")));
    OpenPreview(RequestFor(server.BaseUrl()));
    EnterFeature(ModuleScene::PathButtonEditAngle);
    // The angle button edits the panorama's own starting view, so the value ends up in
    // panoramaRotation and no marker is involved.
    Yaw(-50.0f);
    SaveAndLeave();
    const Vector3 expected = StandPointHelper::EulerAngleEngineToAFrame({0.0f, -50.0f, 0.0f});
    Json stored = server.Store().GetPanorama("PnLiving01");
    // Headings compare modulo a full turn.
    EXPECT_NEAR(std::remainder(stored["panoramaRotation"]["y"].get<float>() - expected.y, 360.0f), 0.0f,
                0.5f);
    // The model is checked apart from the store, because a save has to update both for the preview
    // to agree with the server without being opened again.
    EXPECT_NEAR(
        std::remainder(MainModel::Instance()->GetPanoramaRotation("PnLiving01").y - expected.y, 360.0f), 0.0f,
        0.5f);
    EXPECT_EQ(Editor().CurrentState(), State::Idle);
}

// A server that cannot be reached, and one that answers every request with 500.
TEST_F(MarkerEditorSaveTest, AFailingServerGivesTheNetworkAlertAndLeavesTheModelAlone)
{
    Quorvane::Tests::TestHttpServer failing;
    // The wildcards match any method and path, so creations and updates both fail.
    failing.On("*", "*", [](const Quorvane::Tests::RecordedRequest&) {
        return Quorvane::Tests::TestReply{500, R"({"error":"boom"})", "application/json", {}};
    });
    const struct
    {
        const char* name;
        std::string url;
    } cases[] = {{"stopped", "http://127.0.0.1:1"}, {"answering 500", failing.BaseUrl()}};
    // The preview is opened once, with the first address. The second case reuses it and just
    // points the API manager at the other server, which also shows that the editor still works
    // after a failed save.
    bool opened = false;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        if (!opened)
        {
            OpenPreview(RequestFor(test.url));
            opened = true;
        }
        APIManager::Instance()->Initialize(RunningListingServer::ServerInfo(test.url).dump());
        // The encoded text of the first marker stands for all its fields, so a change to any
        // encoded field would show in the comparison after the save.
        const std::string before = MainModel::Instance()->GetMarkers("PnLiving01")->front()->Encode();
        const std::size_t count = ModelCount("PnLiving01");
        EnterFeature(ModuleScene::PathButtonEditMarker);
        ChangeAnIconAddAHotspotAndSave();
        // Both cases are expected to log this line: an answer of 500 ends the wait the same way as
        // no answer at all.
        EXPECT_TRUE(Logs().Has("[Utility.WaitForAllResponseComeBack] Timeout."));
        RunSeconds(0.3);
        EXPECT_EQ(Quorvane::Module::UI::UIAlertManager::Instance()->DisplayMessage->GetText(),
                  Quorvane::Module::i18n::Localization::Instance()->GetLocalizeValue("NetworkError"));
        EXPECT_EQ(MainModel::Instance()->GetMarkers("PnLiving01")->front()->Encode(), before);
        EXPECT_EQ(ModelCount("PnLiving01"), count);
        EXPECT_EQ(Editor().CurrentState(), State::Idle);
        // A failed save also drops the pending edits, so the next case starts with an empty editor
        // and makes its change and its new hotspot afresh.
        EXPECT_FALSE(Editor().IsExistAnyEditingData());
        // The alert is confirmed and given time to go, so the next case does not read this one's
        // message.
        Quorvane::Module::UI::UIAlertManager::Instance()->BtnConfirm->Click();
        RunSeconds(0.4);
    }
}

}  // namespace

namespace {

// Creates succeed, updates fail: the user is told, and the created markers are kept in the model
// (so the preview shows them and the next save does not create them again), while the failed
// change is not applied.
TEST_F(MarkerEditorSaveTest, APartlyFailedSaveKeepsWhatTheServerCreated)
{
    Quorvane::Tests::TestHttpServer partial;
    // The reply carries the id SrvNew1, which the client could not have made up itself. Finding it
    // in the preview later shows that the model took the server's marker and not the editor's
    // draft.
    partial.On("POST", "/api/v2/markers", [](const Quorvane::Tests::RecordedRequest&) {
        Json created = Json::array({Json{{"objectId", "SrvNew1"},
                                         {"currentPanoramaId", "PnLiving01"},
                                         {"nextPanoramaId", "PnStreet03"},
                                         {"position", {{"x", 0.0}, {"y", 0.0}, {"z", -209.0}}},
                                         {"nextRotation", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}},
                                         {"type", "point"},
                                         {"iconType", "point"},
                                         {"useCustomIcon", false}}});
        return Quorvane::Tests::TestReply{200, created.dump(), "application/json", {}};
    });
    // The icon change to MkA1 goes out as an update, so it fails while the creation in the same
    // save succeeds.
    partial.On("PUT", "/api/v2/markers", [](const Quorvane::Tests::RecordedRequest&) {
        return Quorvane::Tests::TestReply{500, R"({"error":"boom"})", "application/json", {}};
    });
    OpenPreview(RequestFor(partial.BaseUrl()));
    const std::size_t count = ModelCount("PnLiving01");

    EnterFeature(ModuleScene::PathButtonEditMarker);
    ChangeAnIconAddAHotspotAndSave();
    RunSeconds(0.3);

    EXPECT_EQ(Quorvane::Module::UI::UIAlertManager::Instance()->DisplayMessage->GetText(),
              Quorvane::Module::i18n::Localization::Instance()->GetLocalizeValue("NetworkError"));
    // One more marker and an unchanged icon on the first one show that each part of the save is
    // applied by its own result.
    EXPECT_EQ(ModelCount("PnLiving01"), count + 1);
    EXPECT_TRUE(PreviewShows("SrvNew1"));
    EXPECT_EQ(MainModel::Instance()->GetMarkers("PnLiving01")->front()->IconType(), "frontArrow");
    EXPECT_FALSE(Editor().IsExistAnyEditingData());
}

}  // namespace

namespace {

// A hotspot added and deleted before the save is never sent; the save still leaves cleanly.
TEST_F(MarkerEditorSaveTest, AHotspotAddedAndDeletedBeforeSavingSendsNothing)
{
    Quorvane::Tests::TestHttpServer recorder;
    // Everything is answered with success, so a request sent by mistake would show in the count
    // and not as an error.
    recorder.On("*", "*", [](const Quorvane::Tests::RecordedRequest&) {
        return Quorvane::Tests::TestReply{200, "[]", "application/json", {}};
    });
    OpenPreview(RequestFor(recorder.BaseUrl()));
    EnterFeature(ModuleScene::PathButtonEditMarker);
    Press(EditorScene::PathButtonAdd, 0.2);
    // No Select is needed, as a freshly added hotspot is already the one being edited.
    DeleteEdited();
    ASSERT_EQ(Editor().CurrentState(), State::EditMarker);
    EXPECT_FALSE(Editor().IsExistAnyEditingData());
    // Nothing to save: the button is off, and a save sent anyway still sends nothing.
    EXPECT_FALSE(ButtonAt(EditorScene::PathButtonSave)->IsEnabled());
    Logs().Clear();
    // The command is queued directly because the disabled button cannot send it. With no reply to
    // wait for, 120 frames, or 2 seconds, are enough to leave.
    Queue<NotifyEditorSaveMarkerCommand>();
    ASSERT_TRUE(
        RunUntil([this] { return Logs().Has("[MainController.OnReceiveMarkerEditorLeaveCommand]"); }, 120));
    EXPECT_TRUE(Logs().Has("[APIManager.UpdateMarkersAsync] Total request = 0"));
    EXPECT_EQ(recorder.RequestCount(), 0u);
    EXPECT_EQ(Editor().CurrentState(), State::Idle);
}

}  // namespace
