#pragma once
// The curved headset menu: a menu button that trails the head and a home button (both gaze
// buttons), the building page and the panorama page with their cross-fades, the building title,
// and the page, menu and load states. Choosing a panorama switches the stereo view to it.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "module/core/Singleton.h"
#include "module/panorama/FollowCameraAndHide.h"
#include "module/vr/VRGazeEvent.h"
#include "module/vr/VRLoaderBuildingController.h"
#include "module/vr/VRLoaderPanoramaController.h"

class NotifyInGlassOnClickBuildingCellCommand;
class NotifyInGlassOnClickPanoramaCellCommand;
class NotifyVRControllerInitialCommand;
class NotifyVRControllerReleaseCommand;

namespace Quorvane::Module::VR {

class VRCurveUIController : public Singleton<VRCurveUIController>
{
public:
    enum class PageState
    {
        None = 0,
        SelectBuilding = 1,
        SelectPanorama = 2,
    };
    enum class FadeState
    {
        In = 0,
        Out = 1,
    };
    enum class MenuState
    {
        On = 0,
        Off = 1,
    };
    enum class LoadState
    {
        None = 0,
        Done = 1,
    };

    static constexpr float mFadeSeconds = 0.3f;

    // Set in the scene.
    Engine::Ref<Engine::Image> reticleLoading;
    Engine::Ref<VRGazeEvent> mButtonInglassMenu;
    Engine::Ref<VRGazeEvent> mButtonInglassHome;
    Engine::Ref<FollowCameraAndHide> mMenuButtonFollower;
    Engine::Ref<VRLoaderBuildingController> mBuildingLoader;
    Engine::Ref<VRLoaderPanoramaController> mPanoramaLoader;
    Engine::Ref<Engine::SceneObject> mBuildingTitle;
    Engine::Ref<Engine::TextLabel> mBuildingTitleContent;

    void Release();
    void OnClickInglassMenu();
    void OnClickInglassHome();
    void UpdateView(PageState pageState, MenuState menuState);
    void StartFadeTemplate(Engine::SceneObject* root, FadeState state, bool animate);

    void OnReceiveClickBuildingCommand(const NotifyInGlassOnClickBuildingCellCommand& command);
    void OnReceiveClickPanoramaCommand(const NotifyInGlassOnClickPanoramaCellCommand& command);
    void OnReceiveInitailCommand(const NotifyVRControllerInitialCommand& command);
    void OnReceiveReleaseCommand(const NotifyVRControllerReleaseCommand& command);

    PageState GetPageState() const { return mCurrentPageState; }
    MenuState GetMenuState() const { return mCurrentMenuState; }
    LoadState GetLoadState() const { return mCurrentLoadState; }

protected:
    void OnEnable() override;

private:
    void SetStates(PageState page, MenuState menu);
    static Engine::SceneObject* ObjectOf(Engine::Behaviour* behaviour);

    bool mListening = false;
    PageState mCurrentPageState = PageState::None;
    MenuState mCurrentMenuState = MenuState::Off;
    LoadState mCurrentLoadState = LoadState::None;
};

}  // namespace Quorvane::Module::VR
