#include "module/core/MainController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyMainControllerLeaveEditorModeCommand.h"
#include "module/scene/ModuleScene.h"
#include "module/services/FirebaseManager.h"
#include "module/ui/BackStateController.h"
#include "module/ui/UIAlertManager.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"

using namespace Quorvane::Engine;
using Quorvane::Module::ModuleScene;
using Quorvane::Module::StandPoint::StandPointMode;
using Quorvane::Module::UI::BackState;
using Quorvane::Module::UI::BackStateController;

namespace {

const char* kToken = "r:9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b";

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The module's scene on a copy of the sample device folder (hints write stored settings there).
class MainControllerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    MainControllerTest() : mOldData(Application::GetPersistentDataPath())
    {
        std::filesystem::copy(std::string(QUORVANE_FIXTURES_DIR) + "/model/device", mDevice.Path(),
                              std::filesystem::copy_options::recursive);
        Application::SetPersistentDataPath(mDevice.Path().string());
        StoredSettings::Reload();
        Screen::SetSize(1280, 720);
        ModuleScene::Build(GetScene());
        main = MainController::Instance();
    }
    ~MainControllerTest() override
    {
        Application::SetPersistentDataPath(mOldData);
        StoredSettings::Reload();
    }

    // A fixture request; images come from files that are not there, so each fails at once.
    std::string Request(const std::string& name) const
    {
        std::string request = ReadFile(std::string(QUORVANE_FIXTURES_DIR) + "/model/" + name);
        for (std::size_t at; (at = request.find("{server}")) != std::string::npos;)
        {
            request.replace(at, 8, "file://" + mDevice.Path().string() + "/no-such-folder");
        }
        return request;
    }
    void Host(const std::string& method, const std::string& argument)
    {
        GetPlayer().SendHostMessage(ModuleScene::mHostObjectName, method, argument);
    }
    // Sends the request and runs until the preview shows it and the spinner has gone (until
    // then the spinner's background takes every tap).
    void OpenPreview(const std::string& name)
    {
        Host("OnPhotoPick", Request(name));
        ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnEnterPreview]"); }, 300));
        RunSeconds(1.1);
    }
    bool IsShown(const char* path) { return GetScene().Find(path) != nullptr; }
    // The mode of the badge container filled last, and the records of the badges it shows.
    static StandPointMode CurrentMode()
    {
        return MarkerController::Instance()->GetCurrentViewer()->CurrentMode;
    }
    static MainModel::MarkerList ShownRecords()
    {
        MainModel::MarkerList records;
        Quorvane::Module::StandPoint::StandPointViewer* viewer =
            MarkerController::Instance()->GetCurrentViewer();
        if (viewer != nullptr && viewer->Markers())
        {
            for (const auto& [id, badge] : *viewer->Markers())
            {
                records.push_back(badge->CurrentData());
            }
        }
        return records;
    }
    Button* ButtonAt(const char* path)
    {
        SceneObject* object = GetScene().FindIncludingInactive(path);
        return object != nullptr ? object->GetComponent<Button>() : nullptr;
    }
    // A finger tap on the centre of the element, through the event router.
    void Tap(const char* path)
    {
        SceneObject* object = GetScene().Find(path);
        ASSERT_NE(object, nullptr) << path;
        Vector2 centre = Canvas::GetScreenRect(*object)->Center();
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
            nlohmann::json event = nlohmann::json::parse(call.arguments.at(0).text);
            if (event["action"] == action)
            {
                events.push_back(event);
            }
        }
        return events;
    }

    Quorvane::Tests::TempFolder mDevice;
    std::string mOldData;
    MainController* main = nullptr;
};

}  // namespace

TEST_F(MainControllerTest, StartUpPreparesTheModuleAndTellsTheHostItIsReady)
{
    RunFrames(2);
    EXPECT_FALSE(Screen::IsFullScreen());
    EXPECT_EQ(Application::GetTargetFrameRate(), 60);
    std::vector<BridgeCall> ready = HostCalls("launchMainFragment");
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

TEST_F(MainControllerTest, TheSpinnerShowsWhileTheRequestLoadsAndHidesASecondAfterThePreviewOpens)
{
    auto* spinner = GetScene().FindIncludingInactive("Canvas/Loading/LoadingCircle/LoadingCircle_Image");
    ASSERT_NE(spinner, nullptr);
    Image* image = spinner->GetComponent<Image>();
    EXPECT_FALSE(image->IsEnabled());
    Host("OnPhotoPick", Request("preview.json"));
    ASSERT_TRUE(RunUntil([&] { return image->IsEnabled(); }, 10));
    ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnEnterPreview]"); }, 300));
    double opened = GetPlayer().GetTime();
    ASSERT_TRUE(RunUntil([&] { return !image->IsEnabled(); }, 120));
    EXPECT_NEAR(GetPlayer().GetTime() - opened, 1.0, 2.0 / 60.0);
}

TEST_F(MainControllerTest, EachEntryShowsItsButtonsAndTheEditImageButtonAsksTheHostAccordingly)
{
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
        Bridge().ClearCalls();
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
    struct Case
    {
        const char* savedFragment;  // none: the host saved none
        JavaValue expected;
    };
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
        Bridge().ClearCalls();
        Host("OnBackToNative", "");
        RunFrames(3);
        EXPECT_TRUE(Logs().Has("[MainController.OnLeavePreview]"));
        std::vector<BridgeCall> hide = HostCalls("hideZentilFragment");
        ASSERT_EQ(hide.size(), 1u);
        ASSERT_EQ(hide[0].arguments.size(), 3u);
        EXPECT_EQ(hide[0].arguments[1].kind, c.expected.kind);
        EXPECT_EQ(hide[0].arguments[1].text, c.expected.text);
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
    EXPECT_TRUE(HostCalls("hideZentilFragment").size() == 1u);
}

TEST_F(MainControllerTest, TheOnScreenBackButtonLeavesThePreviewToo)
{
    OpenPreview("create.json");
    Tap(ModuleScene::PathButtonBackL);
    RunFrames(2);
    EXPECT_EQ(HostCalls("hideZentilFragment").size(), 1u);
    EXPECT_FALSE(IsShown(ModuleScene::PathPreview));
}

TEST_F(MainControllerTest, TheEditorKeepsOrReplacesThePreviewMarkersByFeature)
{
    OpenPreview("preview.json");
    MainModel::MarkerList stored = *MainModel::Instance()->GetMarkers("PnLiving01");

    Tap(ModuleScene::PathButtonChangePanorama);
    EXPECT_EQ(CurrentMode(), StandPointMode::VRPreview);
    EXPECT_EQ(ShownRecords(), stored);
    EXPECT_FALSE(IsShown(ModuleScene::PathSuperView));
    EXPECT_FALSE(StoredSettings::HasKey("EditMarker"));

    Quorvane::Module::EventRelative::EventManager::Instance()->QueueEvent(
        std::make_shared<NotifyMainControllerLeaveEditorModeCommand>());
    RunFrames(1);
    EXPECT_TRUE(Logs().Has("[MainController.OnReceiveMarkerEditorLeaveCommand]"));
    ASSERT_TRUE(IsShown(ModuleScene::PathSuperView));

    Tap(ModuleScene::PathButtonEditMarker);
    EXPECT_EQ(CurrentMode(), StandPointMode::Edit);
    // The editor shows only the hotspots.
    MainModel::MarkerList points;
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
    EXPECT_FALSE(IsShown("Canvas/Preview/ButtonControl/FunctionButtons/ButtonEditMarker/Tutorial"));
}

TEST_F(MainControllerTest, TheVRButtonEntersTheHeadsetViewAndBackLeavesIt)
{
    OpenPreview("preview.json");
    Screen::SetDeviceOrientation(ScreenOrientation::LandscapeLeft);
    Tap(ModuleScene::PathButtonEnterVR);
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
    Host("SetFirebaseBranch", std::string(R"({"branchName":"Test","token":")") + kToken + "\"}");
    Host("SetScreenOrientation", "portrait");
    RunFrames(2);
    EXPECT_TRUE(Logs().Has(
        R"([MainController.OnReceiveSetFirebaseBranchCommand] Branch name = {"branchName":"Test","token":"***"})"));
    EXPECT_EQ(FirebaseManager::Instance()->CurrentBranch(), FirebaseManager::BranchTarget::Test);
    EXPECT_EQ(FirebaseManager::Instance()->Token().value_or(""), kToken);
    EXPECT_TRUE(Logs().Has("[MainController.OnReceiveSetOrientationCommand] Orientation key = portrait"));
    EXPECT_EQ(Screen::GetOrientation(), ScreenOrientation::Portrait);

    OpenPreview("preview.json");
    for (const std::string& text : Logs().Texts())
    {
        EXPECT_EQ(text.find("9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b"), std::string::npos) << text;
    }
}

TEST_F(MainControllerTest, LeavingThePreviewClosesAnOpenAlert)
{
    OpenPreview("create.json");
    auto* alert = Quorvane::Module::UI::UIAlertManager::Instance();
    bool ran = false;
    alert->Show(
        "Discard your changes?", "Yes", "No", [&] { ran = true; }, [&] { ran = true; });
    RunSeconds(0.5);
    SceneObject* panel = GetScene().Find(ModuleScene::PathAlertPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalScale().x, 1.0f);
    Host("OnBackToNative", "");
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalScale().x, 0.0f);
    EXPECT_FALSE(ran);
}
