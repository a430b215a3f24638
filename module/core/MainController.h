#pragma once
// Starts the module and switches it between its screens: hidden (the host shows its own), the
// panorama preview, the VR view and the marker editor. It owns the identity of the panorama on
// screen, wires the preview's buttons on every entry into the preview, and answers the host's
// commands that concern the whole module (back key, blurred output, orientation, remote branch).
// The screens follow from which roots and buttons are shown and from the back stack; there is no
// mode variable. The scene sets the references below.

#include <string>

#include "engine/runtime/Task.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "module/core/Singleton.h"
#include "module/editor/MarkerEditor.h"
#include "module/standpoint/MarkerController.h"
#include "module/ui/BackButtonUIController.h"
#include "module/ui/TutorialBehavior.h"

class NotifyModuleBackCommand;
class NotifyModulePhotoPickCommand;
class NotifyModulePhotoBlurCommand;
class NotifyModuleSetScreenOrientation;
class NotifyModuleChangeFirebaseBranchCommand;
class NotifyMainControllerUpdatePanoramaUIDCommand;
class NotifyMainControllerLeaveEditorModeCommand;

class MainController : public Singleton<MainController>
{
public:
    // Selects the back button's icon, nothing else.
    enum class State
    {
        Preview = 0,
        VR = 1,
    };

    static constexpr const char* mLoginFragmentName = "LoginFragment";

    // Scene references.
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mRootCardboardUI;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mRootCardboard;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mRootPreview;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mRootSuperView;
    Quorvane::Engine::Ref<Quorvane::Engine::Button> mButtonEditImage;
    Quorvane::Engine::Ref<Quorvane::Module::UI::TutorialBehavior> mButtonEditImageTutorial;
    Quorvane::Engine::Ref<Quorvane::Engine::Button> mButtonEnterVR;
    Quorvane::Engine::Ref<Quorvane::Module::UI::BackButtonUIController> mButtonBackControl;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mFunctionButtonsRoot;
    Quorvane::Engine::Ref<Quorvane::Engine::Button> mButtonEditMarker;
    Quorvane::Engine::Ref<Quorvane::Engine::Button> mButtonEditAngle;
    Quorvane::Engine::Ref<Quorvane::Engine::Button> mButtonChangePanorama;
    Quorvane::Engine::Ref<Quorvane::Module::UI::TutorialBehavior> mButtonEditMarkerTutorial;

    // The panorama on screen; empty when none.
    const std::string& CurrentPanoramaUID() const { return mCurrentPanoramaUID; }

    Quorvane::Engine::Task<> StartUp();
    void InitializeListener();
    void InitializeModule();
    void InitializeButtonEvent();

    void OnEnterPreview(const std::string& imagePath, const MarkerController::MarkerList& markers);
    void OnLeavePreview();
    void OnSwitchToVR();
    Quorvane::Engine::Task<> OnEnterVR(MarkerController::MarkerList markers);
    // Reads the markers when it runs, so they are those of the panorama shown when VR is left.
    Quorvane::Engine::Task<> OnLeaveVR();
    void OnEditImage();
    void OnEnterMarkerEditor(Quorvane::Module::StandPoint::MarkerEditor::Feature feature);

protected:
    void Awake() override;

private:
    // The panorama record's own view rotation; for a record without one (or no record), the
    // initial view heading stored in the picture's GPano XMP, when it has one.
    Quorvane::Engine::Vector3 InitialPanoramaRotation(const std::string& imagePath) const;
    void OnReceiveBackNativeCommand(const NotifyModuleBackCommand& command);
    void OnReceivePhotoPickCommand(const NotifyModulePhotoPickCommand& command);
    void OnReceivePhotoBlurCommand(const NotifyModulePhotoBlurCommand& command);
    void AnswerPhotoBlur(const std::string& path, const std::string& failure);
    void OnReceiveSetOrientationCommand(const NotifyModuleSetScreenOrientation& command);
    void OnReceiveSetFirebaseBranchCommand(const NotifyModuleChangeFirebaseBranchCommand& command);
    void OnReceiveUpdatePanoramaUIDCommand(const NotifyMainControllerUpdatePanoramaUIDCommand& command);
    void OnReceiveMarkerEditorLeaveCommand(const NotifyMainControllerLeaveEditorModeCommand& command);

    MarkerController::MarkerList CurrentMarkers() const;
    bool IsShowMarkerEditorButton() const;

    std::string mCurrentPanoramaUID;
};
