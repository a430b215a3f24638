/*
 * Plays the host application and a user's finger against the running module scene and checks what
 * comes back. Requests and Back go in as host messages, button presses as touch frames. The
 * fixture then runs frames until an effect can be read from the scene tree, the log, the recorded
 * bridge calls or the stored settings. Singletons such as the main model, the marker controller
 * and the back-state stack carry state from one step to the next, so steps within a test depend on
 * their order. Logs and bridge calls pile up too, so a test that counts them or checks for absence
 * first clears what earlier steps left.
 */
#include "module/core/MainController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/Material.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/WebRequest.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/StoredSettings.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyMainControllerLeaveEditorModeCommand.h"
#include "module/panorama/PanoramaSephere.h"
#include "module/scene/EditorScene.h"
#include "module/scene/ModuleScene.h"
#include "module/services/FirebaseManager.h"
#include "module/ui/BackStateController.h"
#include "module/ui/UIAlertManager.h"
#include "tests/module/scene/DeviceSceneFixture.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

using namespace Quorvane::Engine;
using Quorvane::Module::ModuleScene;
using Quorvane::Module::StandPoint::StandPointMode;
using Quorvane::Module::UI::BackState;
using Quorvane::Module::UI::BackStateController;

namespace {

// Sent in the branch document by the token test, which later searches the log for the part after
// the prefix.
const char* kToken = "r:9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b";

// The module's scene on a copy of the sample device folder (hints write stored settings there).
class MainControllerTest : public Quorvane::Testing::DeviceSceneFixture
{
protected:
    MainControllerTest() { main = MainController::Instance(); }

    void Host(const std::string& method, const std::string& argument)
    {
        // Delivers the message to the module's host object by method name, the way into the module
        // for the requests, Back and settings in these tests.
        GetPlayer().SendHostMessage(ModuleScene::mHostObjectName, method, argument);
    }
    // Sends the request and runs until the preview shows it and the spinner has gone (until
    // then the spinner's background takes every tap).
    void OpenPreview(const std::string& name) { OpenPreviewWith(Request(name)); }
    // A hidden element and a path that does not exist give the same answer, so a false result
    // proves something only for a path that is seen shown elsewhere.
    bool IsShown(const char* path) { return GetScene().Find(path) != nullptr; }
    // The mode of the badge container filled last, and the records of the badges it shows.
    static StandPointMode CurrentMode()
    {
        // Dereferences the current viewer without a null check, so call it only once a preview has
        // filled a badge container. ShownRecords copes with a missing viewer.
        return MarkerController::Instance()->GetCurrentViewer()->CurrentMode;
    }
    static MainModel::MarkerList ShownRecords()
    {
        MainModel::MarkerList records;
        Quorvane::Module::StandPoint::StandPointViewer* viewer =
            MarkerController::Instance()->GetCurrentViewer();
        // No viewer, or a viewer without markers, gives an empty list. That lets a test check that
        // nothing is left after the preview closes.
        if (viewer != nullptr && viewer->Markers())
        {
            for (const auto& [id, badge] : *viewer->Markers())
            {
                // Hands out the badge's own record pointer, not a copy, so comparing two lists
                // also tells whether the badges share the model's instances.
                records.push_back(badge->CurrentData());
            }
        }
        return records;
    }
    Button* ButtonAt(const char* path)
    {
        // Searches hidden objects as well, because the click-handler test also inspects buttons
        // that are not on screen, such as the right-hand back button.
        SceneObject* object = GetScene().FindIncludingInactive(path);
        return object != nullptr ? object->GetComponent<Button>() : nullptr;
    }
    // A finger tap on the centre of the element, through the event router.
    void Tap(const char* path)
    {
        SceneObject* object = GetScene().Find(path);
        // A fatal failure here ends only this helper, not the test that called it. Tests therefore
        // assert that a button is shown first where the rest depends on the tap.
        ASSERT_NE(object, nullptr) << path;
        Vector2 centre = Canvas::GetScreenRect(*object)->Center();
        // Press and release go in as separate frames with the same finger id and position, so the
        // router sees one finger that did not move.
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended})
        {
            InputFrame frame;
            frame.touches.push_back({0, centre, {}, phase});
            Input::Feed(frame);
            RunFrames(1);
        }
    }
    std::vector<BridgeCall> HostCalls(const std::string& method)
    {
        // Lets the bridge finish its pending work before the calls are copied, so that a call just
        // made by the module is not missed.
        Bridge().WaitIdle();
        std::vector<BridgeCall> found;
        for (const BridgeCall& call : Bridge().GetCalls())
        {
            if (call.methodName == method)
            {
                found.push_back(call);
            }
        }
        return found;
    }
    // The JSON events the host heard through "sendEventToListener", by action.
    std::vector<nlohmann::json> HostEvents(const std::string& action)
    {
        std::vector<nlohmann::json> events;
        for (const BridgeCall& call : HostCalls("sendEventToListener"))
        {
            // Both the bounds-checked access and the parser throw on bad input, so a call with no
            // argument or with malformed JSON fails the test instead of being skipped.
            nlohmann::json event = nlohmann::json::parse(call.arguments.at(0).text);
            if (event["action"] == action)
            {
                events.push_back(event);
            }
        }
        return events;
    }
    MainController* main = nullptr;
};

// Opening a FIFO for reading normally blocks until a writer appears, and this test never provides
// one. A loader that simply opened the path would hang, so the test wants the file type refused
// while frames keep running.
TEST_F(MainControllerTest, AFifoGivenAsThePhotoIsRefusedWhileTheFramesGoOn)
{
    const std::string fifo = mDevice.Path().string() + "/Quorvane/NewPhoto/pipe.jpg";
    // Mode 0600 lets the owner read the pipe, so a refusal comes from the kind of file and not
    // from its permissions.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    nlohmann::json request = nlohmann::json::parse(Request("create.json"));
    // Reuses a valid request and swaps just the path, given relative to the device folder, whereas
    // the expected log line holds the absolute path.
    request["path"] = "/Quorvane/NewPhoto/pipe.jpg";
    Host("OnPhotoPick", request.dump());
    const std::string refused = "[PanoramaSephere.PreprocessPanoramaData] Can not read " + fifo +
                                ": Not a regular file (a FIFO): " + fifo;
    ASSERT_TRUE(RunUntil([&] { return Logs().Has(refused); }, 300));
    // The module still answers: back hands the host its screen.
    Bridge().ClearCalls();
    Host("OnBackToNative", "");
    RunFrames(5);
    EXPECT_EQ(HostCalls("hideZentilFragment").size(), 1u);
}

}  // namespace

TEST_F(MainControllerTest, StartUpPreparesTheModuleAndTellsTheHostItIsReady)
{
    RunFrames(2);
    EXPECT_FALSE(Screen::IsFullScreen());
    EXPECT_EQ(Application::GetTargetFrameRate(), 60);
    std::vector<BridgeCall> ready = HostCalls("launchMainFragment");
    // Exactly one call is wanted, so a start-up that announced itself twice would fail here.
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].arguments.at(1).text, "LoginFragment");
    EXPECT_TRUE(Logs().Has("[GAController.Initialize] Initalize controller."));
    EXPECT_EQ(BackStateController::Instance()->TopState(), BackState::State::None);
    EXPECT_TRUE(main->CurrentPanoramaUID().empty());
    EXPECT_FALSE(IsShown(ModuleScene::PathPreview));
}

TEST_F(MainControllerTest, APreviewRequestOpensThePanoramaWithItsButtonsMarkersAndView)
{
    OpenPreview("preview.json");
    EXPECT_EQ(main->CurrentPanoramaUID(), "PnLiving01");
    EXPECT_TRUE(Logs().Has("[MainController.OnReceivePhotoPickCommand] Path = " + mDevice.Path().string() +
                           "/Quorvane/.FolderList/Bq7LmK2xPa/HighQuality/PnLiving01.jpg"));
    for (const char* path :
         {ModuleScene::PathSuperView, ModuleScene::PathButtonEnterVR, ModuleScene::PathButtonEditImage,
          ModuleScene::PathFunctionButtons, ModuleScene::PathButtonBackL})
    {
        EXPECT_TRUE(IsShown(path)) << path;
    }
    EXPECT_FALSE(IsShown(ModuleScene::PathButtonBackR));
    EXPECT_EQ(BackStateController::Instance()->TopState(), BackState::State::Preview);
    EXPECT_EQ(CurrentMode(), StandPointMode::VRPreview);
    // The lists hold pointers, so this demands the model's own record instances in the same order.
    // The marker editor, by contrast, works on copies.
    EXPECT_EQ(ShownRecords(), *MainModel::Instance()->GetMarkers("PnLiving01"));
    // The stored default yaw 35.5 in the web viewer's frame is 90 - 35.5 on the flat rig.
    EXPECT_NEAR(GetScene().Find(ModuleScene::PathCameraRigPreview)->GetTransform().GetLocalEulerAngles().y,
                54.5f, 1e-3f);
    EXPECT_TRUE(Logs().Has("[StickerController.Initialize] Sticker pano UID = PnLiving01"));
    // The spinner the request showed is gone a second after the preview opened.
    auto* spinner = GetScene().FindIncludingInactive("Canvas/Loading/LoadingCircle/LoadingCircle_Image");
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->GetComponent<Image>()->IsEnabled());
}

TEST_F(MainControllerTest, APictureHeadingTurnsTheViewOnlyWhenTheRecordHasNoRotation)
{
    // The fixture's initial view faces 120 degrees, its centre 30: 90 degrees right of the centre.
    std::string partial = std::string(QUORVANE_XMP_FIXTURES_DIR) + "/partial.jpg";
    // Overwriting is needed because the sample device folder already has pictures at these places,
    // and copy_file would otherwise report an error.
    auto copyOver = [&](const std::string& relative) {
        std::filesystem::copy_file(partial, mDevice.Path() / relative,
                                   std::filesystem::copy_options::overwrite_existing);
    };
    // The same picture goes behind both requests, so a difference in the resulting yaw can come
    // only from the record. Without a stored rotation the heading gives 120 - 30 = 90 degrees.
    copyOver("Quorvane/NewPhoto/20261223-101500.jpg");
    copyOver("Quorvane/.FolderList/Bq7LmK2xPa/HighQuality/PnLiving01.jpg");
    auto rigYaw = [this] {
        return GetScene().Find(ModuleScene::PathCameraRigPreview)->GetTransform().GetLocalEulerAngles().y;
    };
    OpenPreview("create.json");
    EXPECT_NEAR(rigYaw(), 90.0f, 1e-3f);
    Host("OnBackToNative", "");
    RunSeconds(1.5);
    // The preview record stores its own rotation (35.5 in the web viewer's frame): it wins.
    OpenPreview("preview.json");
    EXPECT_NEAR(rigYaw(), 54.5f, 1e-3f);
}

TEST_F(MainControllerTest, AStereoCameraPhotoGivesEachHeadsetEyeItsOwnPicture)
{
    // The fixture's main picture is 512 pixels wide, its right-eye payload 1024.
    std::filesystem::copy_file(std::string(QUORVANE_XMP_FIXTURES_DIR) + "/stereo.jpg",
                               mDevice.Path() / "Quorvane/.FolderList/Bq7LmK2xPa/HighQuality/PnLiving01.jpg",
                               std::filesystem::copy_options::overwrite_existing);
    // No graphics device here: a sky material without a shader still carries the pictures.
    Quorvane::Module::Panorama::PanoramaSephere::Instance()->SetMaterialTarget(
        std::make_shared<Material>(nullptr, "PanoramaSky"));
    OpenPreview("preview.json");
    // The headset rig is hidden while the flat preview shows, so the lookup includes inactive
    // objects. A missing eye or skybox gives null, which the assertions below report.
    auto eyeSky = [this](const std::string& eye) -> std::shared_ptr<Material> {
        SceneObject* object = GetScene().FindIncludingInactive("CardboardRoot/CameraRigCurved/Head/" + eye);
        CameraSkybox* skybox = object != nullptr ? object->GetComponent<CameraSkybox>() : nullptr;
        return skybox != nullptr ? skybox->GetMaterial() : nullptr;
    };
    std::shared_ptr<Material> left = eyeSky("EyeLeft");
    std::shared_ptr<Material> right = eyeSky("EyeRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // With one shared material both eyes would show whichever picture was set last, so the two
    // must be separate objects.
    ASSERT_NE(left, right);
    ASSERT_NE(left->GetMainTexture(), nullptr);
    ASSERT_NE(right->GetMainTexture(), nullptr);
    // The differing widths tell the pictures apart: 512 on the left and 1024 on the right also
    // rules out swapped eyes.
    EXPECT_EQ(left->GetMainTexture()->GetWidth(), 512);
    EXPECT_EQ(right->GetMainTexture()->GetWidth(), 1024);
}

TEST_F(MainControllerTest, TheSpinnerShowsWhileTheRequestLoadsAndHidesASecondAfterThePreviewOpens)
{
    auto* spinner = GetScene().FindIncludingInactive("Canvas/Loading/LoadingCircle/LoadingCircle_Image");
    ASSERT_NE(spinner, nullptr);
    Image* image = spinner->GetComponent<Image>();
    EXPECT_FALSE(image->IsEnabled());
    // Sends the request directly, because OpenPreview returns only after the spinner has gone and
    // would hide the phase under test.
    Host("OnPhotoPick", Request("preview.json"));
    ASSERT_TRUE(RunUntil([&] { return image->IsEnabled(); }, 10));
    ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnEnterPreview]"); }, 300));
    double opened = GetPlayer().GetTime();
    ASSERT_TRUE(RunUntil([&] { return !image->IsEnabled(); }, 120));
    // The clock is read in the frame where the log line is first seen, so the measured second may
    // be off by a frame at either end. Two frames at 60 per second allow about 0.033 s.
    EXPECT_NEAR(GetPlayer().GetTime() - opened, 1.0, 2.0 / 60.0);
}

TEST_F(MainControllerTest, EachEntryShowsItsButtonsAndTheEditImageButtonAsksTheHostAccordingly)
{
    // One way into the preview: the request document, whether the headset and function buttons
    // appear, and the action the edit-image button must send to the host.
    struct Case
    {
        const char* request;
        bool enterVR;
        bool functions;
        const char* action;
    };
    const Case cases[] = {
        {"preview.json", true, true, "editCloudImage"},
        {"create.json", false, false, "editImage"},
        {"append.json", false, false, "editImage"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        // Drops the calls of the previous pass, because two of the cases share the action
        // "editImage" and the count below must be one for this pass alone.
        Bridge().ClearCalls();
        // No Back is sent between passes, so the second and third requests open over the preview
        // that is already showing.
        OpenPreview(c.request);
        EXPECT_EQ(IsShown(ModuleScene::PathButtonEnterVR), c.enterVR);
        EXPECT_EQ(IsShown(ModuleScene::PathFunctionButtons), c.functions);
        ASSERT_TRUE(IsShown(ModuleScene::PathButtonEditImage));
        Tap(ModuleScene::PathButtonEditImage);
        RunFrames(2);
        std::vector<nlohmann::json> events = HostEvents(c.action);
        ASSERT_EQ(events.size(), 1u);
        if (std::string(c.action) == "editCloudImage")
        {
            EXPECT_EQ(events[0]["params"]["currentPanoId"], "PnLiving01");
            // Both sides are compared as parsed JSON, so key order and spacing in the encoded
            // building do not matter.
            nlohmann::json building =
                nlohmann::json::parse(MainModel::Instance()->GetCurrentBuilding()->Encode());
            EXPECT_EQ(events[0]["params"]["buildingsData"], building);
            EXPECT_EQ(events[0]["params"]["buildingsData"]["objectId"], "Bq7LmK2xPa");
        }
        else
        {
            EXPECT_TRUE(events[0]["params"].is_null());
        }
        // The edit-image hint is marked as seen for good.
        EXPECT_EQ(StoredSettings::GetString("EditImage"), "True");
        Logs().Clear();
    }
}

// A handler added again on re-entry would make one tap act twice. The second request pushes a
// state that is already on top, which the back stack reports in the log, and the listener counts
// must stay at one.
TEST_F(MainControllerTest, EnteringThePreviewTwiceLeavesEachButtonWithOneClickHandler)
{
    OpenPreview("preview.json");
    Logs().Clear();
    OpenPreview("preview.json");
    EXPECT_TRUE(Logs().Has("[BackStateController.Push] Current state exist!"));
    for (const char* path :
         {ModuleScene::PathButtonEnterVR, ModuleScene::PathButtonEditImage, ModuleScene::PathButtonEditMarker,
          ModuleScene::PathButtonEditAngle, ModuleScene::PathButtonChangePanorama,
          ModuleScene::PathButtonBackL, ModuleScene::PathButtonBackR})
    {
        ASSERT_NE(ButtonAt(path), nullptr) << path;
        EXPECT_EQ(ButtonAt(path)->GetOnClick().GetListenerCount(), 1u) << path;
    }
}

TEST_F(MainControllerTest, TheBackKeyLeavesThePreviewAndHandsTheHostItsScreenBack)
{
    // The fragment name the host saved beforehand, and the value it must get back when the preview
    // closes.
    struct Case
    {
        const char* savedFragment;  // none: the host saved none
        JavaValue expected;
    };
    // The order matters: the test never clears a saved fragment, so the case without one has to
    // run first.
    const Case cases[] = {{nullptr, JavaValue::Null()},
                          {"ListingFragment", JavaValue::String("ListingFragment")}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.savedFragment != nullptr ? c.savedFragment : "(none)");
        if (c.savedFragment != nullptr)
        {
            Host("SavePreFrag", c.savedFragment);
        }
        OpenPreview("preview.json");
        // Cleared after the preview has opened, so that the calls counted below come from Back
        // alone.
        Bridge().ClearCalls();
        Host("OnBackToNative", "");
        RunFrames(3);
        EXPECT_TRUE(Logs().Has("[MainController.OnLeavePreview]"));
        std::vector<BridgeCall> hide = HostCalls("hideZentilFragment");
        ASSERT_EQ(hide.size(), 1u);
        ASSERT_EQ(hide[0].arguments.size(), 3u);
        // Kind is compared as well as text, so that a Java null is not confused with a string.
        EXPECT_EQ(hide[0].arguments[1].kind, c.expected.kind);
        EXPECT_EQ(hide[0].arguments[1].text, c.expected.text);
        // Compared letter for letter with the value the module sends, so the spelling here has to
        // match the module's.
        EXPECT_EQ(hide[0].arguments[2].text, "preivew");
        EXPECT_TRUE(main->CurrentPanoramaUID().empty());
        for (const char* path :
             {ModuleScene::PathPreview, ModuleScene::PathSuperView, ModuleScene::PathButtonBackL})
        {
            EXPECT_FALSE(IsShown(path)) << path;
        }
        EXPECT_EQ(ShownRecords().size(), 0u);
    }
    Logs().Clear();
    Host("OnBackToNative", "");
    RunFrames(2);
    EXPECT_TRUE(Logs().Has("[BackStateController.Pop] State stack is empty"));
    // The bridge was last cleared in the final pass of the loop, so the one call found is that
    // pass's own. Back on an empty stack must not add a second.
    EXPECT_TRUE(HostCalls("hideZentilFragment").size() == 1u);
}

TEST_F(MainControllerTest, AThumbnailServerThatStallsCostsTheStallTimeNotTheWholePreview)
{
    Quorvane::Tests::TestHttpServer server;
    // Only this thumbnail stalls. The rule below answers other GET requests at once with 404, so
    // the wait measured here comes from a single request.
    server.Hang("GET", "/thumbnails/PnLiving01.jpg");
    server.On("GET", "*", [](const Quorvane::Tests::RecordedRequest&) {
        return Quorvane::Tests::TestReply{404, "none"};
    });
    NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2));
    Host("OnPhotoPick", Request("preview.json", server.BaseUrl()));
    // Counts frames because the stall time runs on the frame clock. At 60 frames per second the
    // preview must take at least the stall time, and the wait below gives up after four times
    // that.
    const long long sent = Time::FrameCount();
    // The stalled thumbnail fails like any other (its panorama is still shown) after the stall
    // time of the frame clock, where it held the preview for two minutes of real time.
    ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnEnterPreview]"); },
                         static_cast<int>(WebRequest::kDefaultStallSeconds * 60) * 4));
    EXPECT_GE(Time::FrameCount() - sent, static_cast<long long>(WebRequest::kDefaultStallSeconds * 60));
    EXPECT_EQ(main->CurrentPanoramaUID(), "PnLiving01");
    // Failed thumbnails, whether stalled or answered with 404, must not drop their panoramas from
    // the model.
    EXPECT_EQ(MainModel::Instance()->GetPanoramaInfos().size(), 3u);
    // The session is a shared instance, so the wait is put back to zero for whatever runs next.
    NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(0));
    server.Stop();
}

TEST_F(MainControllerTest, GoingBackWhileAPreviewLoadsStopsItAndHandsTheHostItsScreenBack)
{
    Quorvane::Tests::TestHttpServer server;
    // With no GET answered, the load cannot finish by itself, so Back is certain to arrive in the
    // middle of it.
    server.Hang("GET", "*");
    Host("SavePreFrag", "ListingFragment");
    // The first request while nothing is open; then one while a preview is open.
    for (bool previewOpen : {false, true})
    {
        SCOPED_TRACE(previewOpen ? "over an open preview" : "nothing open");
        if (previewOpen)
        {
            OpenPreview("create.json");
        }
        // Cleared after the first preview has opened, since that one logs its own entry line,
        // which would break the check further down that nothing has opened.
        Logs().Clear();
        Bridge().ClearCalls();
        Host("OnPhotoPick", Request("preview.json", server.BaseUrl()));
        RunFrames(20);
        // Guards the scenario: if loading had already ended, Back would just close a preview and
        // the test would prove nothing about cancelling.
        ASSERT_TRUE(MainModel::Instance()->IsLoading());
        Host("OnBackToNative", "");
        RunFrames(3);
        EXPECT_FALSE(MainModel::Instance()->IsLoading());
        // Even when no preview is open, a Back during loading must find something to undo instead
        // of falling through to an empty stack.
        EXPECT_FALSE(Logs().Has("[BackStateController.Pop] State stack is empty"));
        EXPECT_TRUE(Logs().Has("[MainController.OnLeavePreview]"));
        std::vector<BridgeCall> hide = HostCalls("hideZentilFragment");
        ASSERT_EQ(hide.size(), 1u);
        EXPECT_EQ(hide[0].arguments[1].text, "ListingFragment");
        EXPECT_EQ(hide[0].arguments[2].text, "preivew");
        // Nothing of the abandoned request opens later.
        RunSeconds(2);
        EXPECT_FALSE(Logs().Has("[MainController.OnEnterPreview]"));
        EXPECT_FALSE(IsShown(ModuleScene::PathPreview));
        // In the second pass this also means that one Back drops both the loading request and the
        // preview beneath it.
        EXPECT_EQ(BackStateController::Instance()->TopState(), BackState::State::None);
    }
    server.Stop();
}

TEST_F(MainControllerTest, TheOnScreenBackButtonLeavesThePreviewToo)
{
    OpenPreview("create.json");
    // Goes through a real touch on the button, unlike the other tests that leave by the host's
    // Back message, and must end in the same handover.
    Tap(ModuleScene::PathButtonBackL);
    RunFrames(2);
    EXPECT_EQ(HostCalls("hideZentilFragment").size(), 1u);
    EXPECT_FALSE(IsShown(ModuleScene::PathPreview));
}

TEST_F(MainControllerTest, TheEditorKeepsOrReplacesThePreviewMarkersByFeature)
{
    OpenPreview("preview.json");
    // Copies the list but shares the records, so the comparisons below can tell kept badges from
    // recreated ones.
    MainModel::MarkerList stored = *MainModel::Instance()->GetMarkers("PnLiving01");

    Tap(ModuleScene::PathButtonChangePanorama);
    EXPECT_EQ(CurrentMode(), StandPointMode::VRPreview);
    // Changing the panorama keeps the very instances the preview showed, and leaves the viewer in
    // its preview mode.
    EXPECT_EQ(ShownRecords(), stored);
    EXPECT_FALSE(IsShown(ModuleScene::PathSuperView));
    EXPECT_FALSE(StoredSettings::HasKey("EditMarker"));

    // The editor's Close leaves it, and hides its panorama list again.
    RunFrames(2);
    EXPECT_TRUE(IsShown(Quorvane::Module::EditorScene::PathSelector));
    Tap(Quorvane::Module::EditorScene::PathButtonClose);
    RunFrames(2);
    EXPECT_TRUE(Logs().Has("[MainController.OnReceiveMarkerEditorLeaveCommand]"));
    EXPECT_FALSE(IsShown(Quorvane::Module::EditorScene::PathSelector));
    ASSERT_TRUE(IsShown(ModuleScene::PathSuperView));

    Tap(ModuleScene::PathButtonEditMarker);
    EXPECT_EQ(CurrentMode(), StandPointMode::Edit);
    // The editor shows only the hotspots.
    MainModel::MarkerList points;
    // Filtering keeps the stored order, which the index-by-index comparison with the shown records
    // relies on.
    std::copy_if(stored.begin(), stored.end(), std::back_inserter(points),
                 [](const auto& record) { return record->Type() == "point"; });
    MainModel::MarkerList shown = ShownRecords();
    ASSERT_EQ(shown.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Copies: the same records, not the same instances.
        EXPECT_NE(shown[i], points[i]);
        EXPECT_EQ(shown[i]->Encode(), points[i]->Encode());
    }
    EXPECT_EQ(StoredSettings::GetString("EditMarker"), "True");
    // Once the hint is stored as seen, its tutorial overlay must be gone from the button.
    EXPECT_FALSE(IsShown("Canvas/Preview/ButtonControl/FunctionButtons/ButtonEditMarker/Tutorial"));
}

TEST_F(MainControllerTest, TheVRButtonEntersTheHeadsetViewAndBackLeavesIt)
{
    OpenPreview("preview.json");
    Screen::SetDeviceOrientation(ScreenOrientation::LandscapeLeft);
    Tap(ModuleScene::PathButtonEnterVR);
    // Entering happens in two stages. The tap itself hides the buttons and pushes the VR state,
    // while the switch to the headset rig is complete only after the log line awaited below.
    EXPECT_FALSE(IsShown(ModuleScene::PathButtonEnterVR));
    EXPECT_FALSE(IsShown(ModuleScene::PathFunctionButtons));
    EXPECT_EQ(BackStateController::Instance()->TopState(), BackState::State::VR);
    ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnEnterVR]"); }, 120));
    RunFrames(2);
    EXPECT_TRUE(IsShown(ModuleScene::PathCardboardRoot));
    EXPECT_FALSE(IsShown(ModuleScene::PathPreview));
    EXPECT_EQ(CurrentMode(), StandPointMode::InGlass);
    // The analytics trigger on the button reported the tap.
    EXPECT_EQ(HostEvents("gaEvent").size(), 1u);

    Host("OnBackToNative", "");
    // Back undoes one level only: VR gives way to the preview underneath, with its buttons, its
    // marker mode and its state on top of the stack again.
    ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnLeaveVR]"); }, 10));
    RunFrames(3);
    EXPECT_TRUE(IsShown(ModuleScene::PathButtonEnterVR));
    EXPECT_TRUE(IsShown(ModuleScene::PathPreview));
    EXPECT_FALSE(IsShown(ModuleScene::PathCardboardRoot));
    EXPECT_EQ(CurrentMode(), StandPointMode::VRPreview);
    EXPECT_EQ(BackStateController::Instance()->TopState(), BackState::State::Preview);
    EXPECT_TRUE(Logs().Has("[BackStateController.BroadcastUIStateChangedEvent] Current UI page= Preview"));
}

TEST_F(MainControllerTest, TheBranchDocumentIsLoggedWithItsTokenMaskedAndHandedOnUnchanged)
{
    // The raw string stops just before the token and the last piece closes the quote and the
    // brace, so the document stays valid JSON.
    Host("SetFirebaseBranch", std::string(R"({"branchName":"Test","token":")") + kToken + "\"}");
    Host("SetScreenOrientation", "portrait");
    RunFrames(2);
    EXPECT_TRUE(Logs().Has(
        R"([MainController.OnReceiveSetFirebaseBranchCommand] Branch name = {"branchName":"Test","token":"***"})"));
    EXPECT_EQ(FirebaseManager::Instance()->CurrentBranch(), FirebaseManager::BranchTarget::Test);
    // A missing token becomes an empty string, so the comparison fails with a readable message
    // instead of throwing.
    EXPECT_EQ(FirebaseManager::Instance()->Token().value_or(""), kToken);
    EXPECT_TRUE(Logs().Has("[MainController.OnReceiveSetOrientationCommand] Orientation key = portrait"));
    EXPECT_EQ(Screen::GetOrientation(), ScreenOrientation::Portrait);

    // Opens a preview as well, so that the search also covers what loading writes to the log after
    // the token is known.
    OpenPreview("preview.json");
    for (const std::string& text : Logs().Texts())
    {
        // The prefix is left out of the search, so a line that printed the token without it would
        // be caught too.
        EXPECT_EQ(text.find("9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b"), std::string::npos) << text;
    }
}

TEST_F(MainControllerTest, LeavingThePreviewClosesAnOpenAlert)
{
    OpenPreview("create.json");
    auto* alert = Quorvane::Module::UI::UIAlertManager::Instance();
    bool ran = false;
    // Both answers set the same flag, so closing the alert through Back must count as neither yes
    // nor no.
    alert->Show(
        "Discard your changes?", "Yes", "No", [&] { ran = true; }, [&] { ran = true; });
    RunSeconds(0.5);
    // The panel is fetched while the alert is open and the pointer is kept, because its scale is
    // read again after closing, when a lookup of visible objects might not find it.
    SceneObject* panel = GetScene().Find(ModuleScene::PathAlertPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalScale().x, 1.0f);
    Host("OnBackToNative", "");
    RunSeconds(0.5);
    // Scale 1 stands for open and 0 for closed; the half second before each check gives the panel
    // time to get there.
    EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalScale().x, 0.0f);
    EXPECT_FALSE(ran);
}
