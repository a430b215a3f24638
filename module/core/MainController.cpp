/*
 * Runs the module's start-up, then reacts to bus commands and button presses by showing or hiding
 * scene roots and handing work to other singletons. One command sets the panorama UID and a photo
 * pick opens the preview; from there buttons lead to VR or the marker editor. Preview and VR each
 * push an entry on the back stack, and popping it runs the matching leave step, while the editor
 * returns through its own leave command. mCurrentPanoramaUID ties the steps together: it selects
 * markers, rotation and stickers, so it has to be set before a screen is entered.
 */
#include "module/core/MainController.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/Screen.h"
#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/NativeController.h"
#include "module/core/commands/NotifyEditorChangeStateCommand.h"
#include "module/core/commands/NotifyEditorFeatureCommand.h"
#include "module/core/commands/NotifyMainControllerLeaveEditorModeCommand.h"
#include "module/core/commands/NotifyMainControllerUpdatePanoramaUIDCommand.h"
#include "module/core/commands/NotifyModuleBackCommand.h"
#include "module/core/commands/NotifyModuleChangeFirebaseBranchCommand.h"
#include "module/core/commands/NotifyModulePhotoBlurCommand.h"
#include "module/core/commands/NotifyModulePhotoPickCommand.h"
#include "module/core/commands/NotifyModuleSetScreenOrientation.h"
#include "module/core/commands/NotifyNativeBlurFinishedCommand.h"
#include "module/core/commands/NotifyNativeEditCloudImageCommand.h"
#include "module/core/commands/NotifyNativeEditImageCommand.h"
#include "module/core/commands/NotifyNativeInitialCommand.h"
#include "module/core/commands/NotifyNativeModuleWindowStatusCommand.h"
#include "module/core/commands/NotifyNativeSavePhotoFailedCommand.h"
#include "module/core/commands/NotifyVRControllerInitialCommand.h"
#include "module/core/commands/NotifyVRControllerReleaseCommand.h"
#include "module/panorama/GPanoInfo.h"
#include "module/panorama/PanoramaSephere.h"
#include "module/services/FirebaseManager.h"
#include "module/services/GAController.h"
#include "module/standpoint/StandPointEventController.h"
#include "module/standpoint/StandPointHelper.h"
#include "module/standpoint/StickerController.h"
#include "module/ui/BackStateController.h"
#include "module/ui/LoadingCircleController.h"
#include "module/ui/Localization.h"
#include "module/ui/UIAlertManager.h"
#include "module/utility/FPSChecker.h"
#include "module/utility/UtilityOrientation.h"
#include "module/utility/UtilityUI.h"
#include "module/vr/VRCheckLandscape.h"

using Quorvane::Engine::Log;
using Quorvane::Module::EventRelative::EventDelegate;
using Quorvane::Module::EventRelative::EventManager;
using Quorvane::Module::EventRelative::Queue;
using Quorvane::Module::StandPoint::MarkerEditor;
using Quorvane::Module::StandPoint::StandPointMode;
using Quorvane::Module::UI::BackState;
using Quorvane::Module::UI::BackStateController;
using Quorvane::Module::Utility::UtilityUI;

namespace {

// Shows or hides the target of a scene reference and does nothing when the reference yields null,
// so callers need no check of their own. A SceneObject is switched directly; for another type,
// such as Button, the scene object it belongs to is switched.
template <typename T>
void SetActive(const Quorvane::Engine::Ref<T>& target, bool value)
{
    if (T* object = target.Get())
    {
        if constexpr (std::is_same_v<T, Quorvane::Engine::SceneObject>)
        {
            object->SetActive(value);
        }
        else
        {
            object->GetSceneObject().SetActive(value);
        }
    }
}

}  // namespace

// The start-up runs when the component first becomes active, so the listeners are there before the
// host's first call is delivered.
void MainController::Awake() { StartTask(StartUp()); }

Quorvane::Engine::Task<> MainController::StartUp()
{
    // The host's status bar stays visible.
    Quorvane::Engine::Screen::SetFullScreen(false);
    Quorvane::Engine::Application::SetTargetFrameRate(60);
    InitializeListener();
    InitializeModule();
    // The bus drops a command that has no listener when it is queued, so this stays behind
    // InitializeModule, which sets up the services that may listen for it.
    Queue<NotifyNativeInitialCommand>(std::string(mLoginFragmentName));
    co_await Quorvane::Engine::NextFrame{};
}

// Ties each command type to the member that handles it, as standing listeners and not one-time
// ones. A further command needs its own registration here, because the bus matches exact types and
// drops what nobody listens for.
void MainController::InitializeListener()
{
    EventManager* bus = EventManager::Instance();
    bus->AddListener(
        EventDelegate<NotifyModuleBackCommand>(this, &MainController::OnReceiveBackNativeCommand));
    bus->AddListener(
        EventDelegate<NotifyModulePhotoPickCommand>(this, &MainController::OnReceivePhotoPickCommand));
    bus->AddListener(
        EventDelegate<NotifyModulePhotoBlurCommand>(this, &MainController::OnReceivePhotoBlurCommand));
    bus->AddListener(EventDelegate<NotifyModuleSetScreenOrientation>(
        this, &MainController::OnReceiveSetOrientationCommand));
    bus->AddListener(EventDelegate<NotifyModuleChangeFirebaseBranchCommand>(
        this, &MainController::OnReceiveSetFirebaseBranchCommand));
    bus->AddListener(EventDelegate<NotifyMainControllerUpdatePanoramaUIDCommand>(
        this, &MainController::OnReceiveUpdatePanoramaUIDCommand));
    bus->AddListener(EventDelegate<NotifyMainControllerLeaveEditorModeCommand>(
        this, &MainController::OnReceiveMarkerEditorLeaveCommand));
}

void MainController::InitializeModule()
{
    MainModel::Instance()->Initialize();
    MarkerController::Instance()->Initalize();
    StandPointEventController::Instance()->Initialize();
    NativeController* native = NativeController::Instance();
    native->Initialize();
    // Localization asks for the language through this callback, so NativeController is initialised
    // first. The lambda keeps a plain pointer, valid as long as that singleton lives.
    Quorvane::Module::i18n::Localization::Instance()->Initialize(
        [native] { return native->GetCurrentNativeLanguageCode(); });
    Quorvane::Module::GA::GAController::Instance()->Initialize();
    BackStateController::Instance()->Init();
}

void MainController::InitializeButtonEvent()
{
    if (Quorvane::Module::UI::BackButtonUIController* back = mButtonBackControl.Get())
    {
        // The button only pops the back stack; what leaving means is decided by the callback
        // pushed with the top entry, OnLeavePreview for the preview or OnLeaveVR for VR.
        back->Initialize([] { BackStateController::Instance()->Pop(); });
    }
    UtilityUI::SetButtonEvent(mButtonEnterVR.Get(), [this] { OnSwitchToVR(); });
    UtilityUI::SetButtonEvent(mButtonEditImage.Get(), [this] { OnEditImage(); });
    UtilityUI::SetButtonEvent(mButtonEditAngle.Get(),
                              [this] { OnEnterMarkerEditor(MarkerEditor::Feature::EditAngle); });
    UtilityUI::SetButtonEvent(mButtonEditMarker.Get(),
                              [this] { OnEnterMarkerEditor(MarkerEditor::Feature::EditMarker); });
    UtilityUI::SetButtonEvent(mButtonChangePanorama.Get(),
                              [this] { OnEnterMarkerEditor(MarkerEditor::Feature::ChangePanorama); });
}

void MainController::OnReceivePhotoPickCommand(const NotifyModulePhotoPickCommand& command)
{
    Log::Info("[MainController.OnReceivePhotoPickCommand] Path = " + command.PanoPath());
    // mCurrentPanoramaUID is not taken from this command. OnEnterPreview reads it as it stands, so
    // the command that updates the UID must be queued before the pick; the bus then delivers them
    // in that order.
    OnEnterPreview(command.PanoPath(), command.Markers());
}

void MainController::OnEnterPreview(const std::string& imagePath, const MarkerController::MarkerList& markers)
{
    Log::Info("[MainController.OnEnterPreview]");
    InitializeButtonEvent();
    if (Quorvane::Module::UI::BackButtonUIController* back = mButtonBackControl.Get())
    {
        back->SetActive(true);
    }
    SetActive(mRootSuperView, true);
    SetActive(mRootPreview, true);
    SetActive(mButtonEnterVR, MainModel::Instance()->IsPreview());
    SetActive(mButtonEditImage, true);
    SetActive(mFunctionButtonsRoot, IsShowMarkerEditorButton());
    BackStateController::Instance()->Push(BackState::State::Preview, [this] { OnLeavePreview(); });
    // The first badges come from the list handed in. Returning from VR or the editor draws them
    // from the model instead, through CurrentMarkers.
    MarkerController::Instance()->Create(StandPointMode::VRPreview, markers);
    Quorvane::Module::Panorama::PanoramaSephere::Instance()->OutputPanorama(imagePath);
    StickerController::Instance()->Initialize(mCurrentPanoramaUID);
    StandPointEventController::Instance()->UpdateCameraRotation(StandPointMode::VRPreview,
                                                                InitialPanoramaRotation(imagePath), false);
    Quorvane::Module::FPS::FPSChecker::Instance()->Stall(
        1.0f, [] { Quorvane::Module::UI::LoadingCircleController::Instance()->SetLoadingCircle(false, ""); });
}

Quorvane::Engine::Vector3 MainController::InitialPanoramaRotation(const std::string& imagePath) const
{
    MainModel* model = MainModel::Instance();
    for (const MainModel::PanoramaPtr& panorama : model->GetPanoramaInfos())
    {
        // The record itself is checked because GetPanoramaRotation returns a plain vector, which
        // cannot show whether a rotation was stored. Null records are skipped.
        if (panorama && panorama->UID() == mCurrentPanoramaUID && panorama->RotationDictionary())
        {
            return model->GetPanoramaRotation(mCurrentPanoramaUID);
        }
    }
    // The heading is a turn about the vertical axis: 90 becomes (0, 90, 0) and is then converted,
    // as the caller uses it in place of the model's rotation. A stored heading of 0 counts as
    // present, since the optional is tested and not its value.
    if (std::optional<float> yaw = Quorvane::Module::Panorama::GPanoInfo::ReadFile(imagePath).GetInitialYaw())
    {
        return Quorvane::Module::StandPoint::StandPointHelper::EulerAngleEngineToAFrame(
            Quorvane::Engine::Vector3(0.0f, *yaw, 0.0f));
    }
    return model->GetPanoramaRotation(mCurrentPanoramaUID);
}

// Ends the preview in two parts: the editor's change to idle is queued first, and the teardown
// runs from the Stall callback. Code after a call to this must not assume that the UID is cleared
// or the views are gone. It is also called with nothing open, when the back command stops a first
// load.
void MainController::OnLeavePreview()
{
    Log::Info("[MainController.OnLeavePreview]");
    Queue<NotifyEditorChangeStateCommand>(true, MarkerEditor::State::Idle);
    // The callback may outlive this controller, so it holds a Ref and not a plain pointer; if the
    // controller is gone, the whole teardown is skipped.
    Quorvane::Engine::Ref<MainController> self(this);
    Quorvane::Module::FPS::FPSChecker::Instance()->Stall(1, [self] {
        MainController* controller = self.Get();
        if (controller == nullptr)
        {
            return;
        }
        controller->mCurrentPanoramaUID.clear();
        if (Quorvane::Module::UI::BackButtonUIController* back = controller->mButtonBackControl.Get())
        {
            back->SetActive(false);
        }
        SetActive(controller->mRootSuperView, false);
        SetActive(controller->mRootPreview, false);
        SetActive(controller->mButtonEnterVR, false);
        SetActive(controller->mButtonEditImage, false);
        SetActive(controller->mFunctionButtonsRoot, false);
        // Queued and not delivered here, so the releases below have finished before a listener
        // hears of it.
        Queue<NotifyNativeModuleWindowStatusCommand>(NativeController::AndroidBackMode::Preivew);
        StickerController::Instance()->Release();
        MarkerController::Instance()->Release();
        Quorvane::Module::Panorama::PanoramaSephere::Instance()->Release();
        Quorvane::Module::UI::UIAlertManager::Instance()->Close();
    });
}

void MainController::OnSwitchToVR()
{
    if (Quorvane::Module::UI::BackButtonUIController* back = mButtonBackControl.Get())
    {
        back->SetIcon(static_cast<int>(State::VR));
    }
    SetActive(mButtonEnterVR, false);
    SetActive(mButtonEditImage, false);
    SetActive(mFunctionButtonsRoot, false);
    Quorvane::Engine::Ref<MainController> self(this);
    // OnLeaveVR is a coroutine, so the callback hands it to StartTask; the Ref covers the
    // controller being destroyed while the entry is on the stack.
    BackStateController::Instance()->Push(BackState::State::VR, [self] {
        if (MainController* controller = self.Get())
        {
            controller->StartTask(controller->OnLeaveVR());
        }
    });
    // The switch's own back-key watch leaves through the back stack too, so the VR entry is
    // popped exactly once whichever road is taken.
    auto leave = [] {
        // With Preview below VR, the first pop leaves Preview on top. A later call here then finds
        // Preview and does nothing, where a plain Pop would close the preview as well.
        BackStateController* stack = BackStateController::Instance();
        if (stack->TopState() == BackState::State::VR)
        {
            stack->Pop();
        }
    };
    Quorvane::Module::VR::VRCheckLandscape::Instance()->EnableVRView(
        [self] {
            if (MainController* controller = self.Get())
            {
                controller->StartTask(controller->OnEnterVR(controller->CurrentMarkers()));
            }
        },
        leave);
}

// Takes the list by value because a coroutine keeps such parameters in its own frame; a reference
// could point to the caller's temporary, gone by the time the body runs on.
Quorvane::Engine::Task<> MainController::OnEnterVR(MarkerController::MarkerList markers)
{
    Log::Info("[MainController.OnEnterVR]");
    // The flat badges lie around the same centre as the headset's: they go, or the gaze would
    // rest on them.
    MarkerController::Instance()->Release();
    MarkerController::Instance()->Create(StandPointMode::InGlass, std::move(markers));
    StandPointEventController::Instance()->UpdateCameraRotation(
        StandPointMode::InGlass, MainModel::Instance()->GetPanoramaRotation(mCurrentPanoramaUID), false);
    co_await Quorvane::Engine::NextFrame{};
    Queue<NotifyVRControllerInitialCommand>();
}

// Undoes OnSwitchToVR and OnEnterVR once the VR entry is popped. The release command is queued
// first, then a frame passes before the view is taken down, and the code after the wait reads the
// UID and markers as they are then.
Quorvane::Engine::Task<> MainController::OnLeaveVR()
{
    Log::Info("[MainController.OnLeaveVR]");
    Queue<NotifyVRControllerReleaseCommand>();
    co_await Quorvane::Engine::NextFrame{};
    if (Quorvane::Module::UI::BackButtonUIController* back = mButtonBackControl.Get())
    {
        back->SetIcon(static_cast<int>(State::Preview));
    }
    SetActive(mButtonEnterVR, true);
    SetActive(mFunctionButtonsRoot, IsShowMarkerEditorButton());
    SetActive(mButtonEditImage, true);
    SetActive(mRootPreview, true);
    SetActive(mRootCardboard, false);
    Quorvane::Module::VR::VRCheckLandscape::Instance()->DisableVRView();
    // The headset badges go with the headset view; the flat ones are those of the panorama shown
    // now (a hotspot or the menu may have changed it in VR).
    using Quorvane::Module::StandPoint::StandPointViewer;
    if (StandPointViewer* headset = MarkerController::Instance()->mMarkerViewerVR.Get())
    {
        headset->Release();
    }
    MarkerController::Instance()->Create(StandPointMode::VRPreview, CurrentMarkers());
    StandPointEventController::Instance()->UpdateCameraRotation(
        StandPointMode::VRPreview, MainModel::Instance()->GetPanoramaRotation(mCurrentPanoramaUID), false);
}

void MainController::OnEditImage()
{
    if (Quorvane::Module::UI::TutorialBehavior* hint = mButtonEditImageTutorial.Get())
    {
        hint->ExeTutorialEvent();
    }
    MainModel* model = MainModel::Instance();
    if (model->IsPreview())
    {
        MainModel::BuildingPtr building = model->GetCurrentBuilding();
        // With no current building an empty JSON object is sent, so the command still carries the
        // UID and a JSON value.
        Queue<NotifyNativeEditCloudImageCommand>(
            mCurrentPanoramaUID, building != nullptr ? building->ToJson() : Quorvane::Engine::Json::object());
    }
    else
    {
        Queue<NotifyNativeEditImageCommand>();
    }
}

// The features treat the badges differently: EditAngle removes them, EditMarker replaces them with
// editable copies, and ChangePanorama leaves them standing. The preview's root is hidden in each
// case. No back stack entry is pushed here, so OnReceiveMarkerEditorLeaveCommand is what shows the
// root again.
void MainController::OnEnterMarkerEditor(MarkerEditor::Feature feature)
{
    if (feature == MarkerEditor::Feature::EditMarker)
    {
        if (Quorvane::Module::UI::TutorialBehavior* hint = mButtonEditMarkerTutorial.Get())
        {
            hint->ExeTutorialEvent();
        }
    }
    if (feature == MarkerEditor::Feature::EditAngle || feature == MarkerEditor::Feature::EditMarker)
    {
        MarkerController::Instance()->Release();
    }
    if (feature == MarkerEditor::Feature::EditMarker)
    {
        // Deep copies keep edits out of the model: changing them does not alter the markers that
        // CurrentMarkers reads when the editor is left. A null result becomes an empty list.
        MainModel::MarkerListPtr copies = MainModel::Instance()->GetMarkersDeepClone(mCurrentPanoramaUID);
        MarkerController::Instance()->Create(StandPointMode::Edit,
                                             copies != nullptr ? *copies : MarkerController::MarkerList{});
    }
    SetActive(mRootSuperView, false);
    Queue<NotifyEditorFeatureCommand>(mCurrentPanoramaUID, feature);
}

void MainController::OnReceiveMarkerEditorLeaveCommand(
    const NotifyMainControllerLeaveEditorModeCommand& /*command*/)
{
    Log::Info("[MainController.OnReceiveMarkerEditorLeaveCommand]");
    // Clears what is still standing, be it edit badges or the preview's own after ChangePanorama,
    // so that Create does not add a second set to them.
    MarkerController::Instance()->Release();
    MarkerController::Instance()->Create(StandPointMode::VRPreview, CurrentMarkers());
    SetActive(mRootSuperView, true);
}

void MainController::OnReceiveUpdatePanoramaUIDCommand(
    const NotifyMainControllerUpdatePanoramaUIDCommand& command)
{
    Log::Info("[MainController.OnReceiveUpdatePanoramaUIDCommand] Update panorama UID = " +
              command.PanoUID());
    mCurrentPanoramaUID = command.PanoUID();
}

void MainController::OnReceiveBackNativeCommand(const NotifyModuleBackCommand& /*command*/)
{
    Log::Info("[MainController.OnReceiveBackNativeCommand]");
    // Going back while a request loads stops that load: the user no longer wants it shown.
    if (MainModel::Instance()->StopLoading())
    {
        Quorvane::Module::UI::LoadingCircleController::Instance()->SetLoadingCircle(false, "");
        if (BackStateController::Instance()->TopState() == BackState::State::None)
        {
            // Nothing is open yet: leave as leaving the preview does, so the host gets its
            // screen back.
            OnLeavePreview();
            return;
        }
    }
    // Reached when no load was running and also when one was stopped over an open screen; in that
    // case a single back press stops the load and pops the top entry too.
    BackStateController::Instance()->Pop();
}

void MainController::OnReceivePhotoBlurCommand(const NotifyModulePhotoBlurCommand& command)
{
    const std::string& path = command.DataPath();
    Log::Info("[MainController.OnReceivePhotoBlurCommand] Path = " + path);
    // Only a regular file is rewritten: a folder, device, FIFO or link named by the host is not
    // a saved picture, and reading or replacing it could hang the module or touch another file.
    std::error_code error;
    // symlink_status describes the path itself, while status would follow a link and accept one
    // that leads to a regular file. The error_code form reports a file system failure through
    // error and does not throw for it.
    std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::is_regular_file(status))
    {
        std::string reason = error || !std::filesystem::exists(status)
                                 ? "the picture does not exist"
                                 : "the path is not a regular picture file";
        Log::Error("[MainController.OnReceivePhotoBlurCommand] Refused: " + reason);
        AnswerPhotoBlur(path, reason);
        return;
    }
    // The result comes through callbacks, which may run after this handler has returned. The
    // failure one therefore captures path by value, which copies the string although path is
    // declared as a reference.
    Quorvane::Module::Panorama::PanoramaSephere::Instance()->OutputFileWithShader(
        path,
        [](const std::string& finalPath) {
            Log::Info("[MainController.OnReceivePhotoBlurCommand] Final path = " + finalPath);
            // The rewrite's pictures are no longer held by anyone.
            Quorvane::Engine::PackagedResources::UnloadUnusedAssets();
            Queue<NotifyNativeBlurFinishedCommand>(finalPath);
        },
        [path](const std::string& reason) {
            Log::Error("[MainController.OnReceivePhotoBlurCommand] No picture was written: " + reason);
            Queue<NotifyNativeSavePhotoFailedCommand>(path, reason);
        });
}

// A failed rewrite is told first, then answered as always, so a host that waits only for
// "sucSaveWebPhoto" is never left waiting; the file at the path is as the host left it.
void MainController::AnswerPhotoBlur(const std::string& path, const std::string& failure)
{
    // The bus keeps queue order, so listeners hear of the failure before the finish.
    Queue<NotifyNativeSavePhotoFailedCommand>(path, failure);
    Queue<NotifyNativeBlurFinishedCommand>(path);
}

void MainController::OnReceiveSetOrientationCommand(const NotifyModuleSetScreenOrientation& command)
{
    Log::Info("[MainController.OnReceiveSetOrientationCommand] Orientation key = " +
              command.OrientationKey());
    Quorvane::Module::Utility::UtilityOrientation::SetScreenOrientation(command.OrientationKey());
}

void MainController::OnReceiveSetFirebaseBranchCommand(const NotifyModuleChangeFirebaseBranchCommand& command)
{
    // The data is logged through MaskToken; Initialize receives it as sent.
    Log::Info("[MainController.OnReceiveSetFirebaseBranchCommand] Branch name = " +
              FirebaseManager::MaskToken(command.Data()));
    FirebaseManager::Instance()->Initialize(command.Data());
}

// Gives the model's markers for the current panorama as a list of the caller's own, empty when the
// model returns null, so callers can pass it on without a check.
MarkerController::MarkerList MainController::CurrentMarkers() const
{
    MainModel::MarkerListPtr markers = MainModel::Instance()->GetMarkers(mCurrentPanoramaUID);
    return markers != nullptr ? *markers : MarkerController::MarkerList{};
}

bool MainController::IsShowMarkerEditorButton() const
{
    return MainModel::Instance()->IsShowInAPPEditorFunctionButton();
}
