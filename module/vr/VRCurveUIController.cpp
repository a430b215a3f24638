/*
 * Runs the headset menu as a small state machine of page, menu and load state. The initial command
 * arms the two gaze buttons and resets the states; the first menu gaze then loads the buildings,
 * and later ones only fade the current page in or out. A gaze at a cell arrives as an event from
 * the bus: a building cell leads to the panorama page, a panorama cell switches the scene and
 * closes the menu. Page and menu states change through SetStates, which also updates the title and
 * home button, while each handler starts its page fades separately.
 */
#include "module/vr/VRCurveUIController.h"

#include "engine/ui/LayoutHint.h"
#include "engine/ui/UiGroup.h"
#include "module/core/EventDelegate.h"
#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyInGlassOnClickBuildingCellCommand.h"
#include "module/core/commands/NotifyInGlassOnClickPanoramaCellCommand.h"
#include "module/core/commands/NotifyMainControllerUpdatePanoramaUIDCommand.h"
#include "module/core/commands/NotifyVRControllerInitialCommand.h"
#include "module/core/commands/NotifyVRControllerReleaseCommand.h"
#include "module/panorama/PanoramaSephere.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointEventController.h"
#include "module/standpoint/StickerController.h"
#include "module/ui/ButtonSetFadeAnimation.h"

namespace Quorvane::Module::VR {

using namespace Engine;
using EventRelative::EventDelegate;
using EventRelative::EventManager;
using StandPoint::StandPointMode;

void VRCurveUIController::OnEnable()
{
    // Enabling the object again must not add the listeners twice, or one gaze at a cell would be
    // handled twice.
    if (mListening)
    {
        return;
    }
    mListening = true;
    EventManager* bus = EventManager::Instance();
    bus->AddListener(EventDelegate<NotifyInGlassOnClickBuildingCellCommand>(
        this, &VRCurveUIController::OnReceiveClickBuildingCommand));
    bus->AddListener(EventDelegate<NotifyInGlassOnClickPanoramaCellCommand>(
        this, &VRCurveUIController::OnReceiveClickPanoramaCommand));
    bus->AddListener(
        EventDelegate<NotifyVRControllerInitialCommand>(this, &VRCurveUIController::OnReceiveInitailCommand));
    bus->AddListener(
        EventDelegate<NotifyVRControllerReleaseCommand>(this, &VRCurveUIController::OnReceiveReleaseCommand));
}

SceneObject* VRCurveUIController::ObjectOf(Behaviour* behaviour)
{
    return behaviour != nullptr ? &behaviour->GetSceneObject() : nullptr;
}

void VRCurveUIController::SetStates(PageState page, MenuState menu)
{
    mCurrentPageState = page;
    mCurrentMenuState = menu;
    UpdateView(page, menu);
}

void VRCurveUIController::OnReceiveInitailCommand(const NotifyVRControllerInitialCommand& /*command*/)
{
    if (VRGazeEvent* menu = mButtonInglassMenu.Get())
    {
        menu->GetSceneObject().SetActive(MainModel::Instance()->IsPreview());
    }
    Ref<VRCurveUIController> self(this);
    if (VRGazeEvent* menu = mButtonInglassMenu.Get())
    {
        // TurnOn replaces the earlier callback, so a repeated initial command doesn't stack
        // clicks. The callback holds a Ref and does nothing once it yields null.
        menu->TurnOn([self] {
            if (VRCurveUIController* controller = self.Get())
            {
                controller->OnClickInglassMenu();
            }
        });
    }
    if (VRGazeEvent* home = mButtonInglassHome.Get())
    {
        home->TurnOn([self] {
            if (VRCurveUIController* controller = self.Get())
            {
                controller->OnClickInglassHome();
            }
        });
    }
    if (FollowCameraAndHide* follower = mMenuButtonFollower.Get())
    {
        // Passes a question rather than a value, so the follower gets the menu state as it is at
        // the time of asking.
        follower->Initalize([self] {
            VRCurveUIController* controller = self.Get();
            return controller != nullptr && controller->mCurrentMenuState == MenuState::On;
        });
    }
    Release();
    if (VRLoaderBuildingController* buildings = mBuildingLoader.Get())
    {
        buildings->Release();
    }
    if (VRLoaderPanoramaController* panoramas = mPanoramaLoader.Get())
    {
        panoramas->Release();
    }
}

void VRCurveUIController::OnReceiveReleaseCommand(const NotifyVRControllerReleaseCommand& /*command*/)
{
    Release();
}

void VRCurveUIController::Release()
{
    if (VRLoaderBuildingController* buildings = mBuildingLoader.Get())
    {
        buildings->Release();
    }
    if (VRLoaderPanoramaController* panoramas = mPanoramaLoader.Get())
    {
        panoramas->Release();
    }
    if (SceneObject* title = mBuildingTitle.Get())
    {
        title->SetActive(false);
    }
    SetStates(PageState::None, MenuState::Off);
    // Back to None, so the next menu gaze loads the buildings again instead of fading a page that
    // was just released.
    mCurrentLoadState = LoadState::None;
}

void VRCurveUIController::OnClickInglassMenu()
{
    // First gaze since a release: the state becomes Done before the load task even starts, so a
    // second gaze toggles the menu and doesn't begin another load.
    if (mCurrentLoadState == LoadState::None)
    {
        mCurrentLoadState = LoadState::Done;
        SetStates(PageState::SelectBuilding, MenuState::On);
        if (VRLoaderBuildingController* buildings = mBuildingLoader.Get())
        {
            StartTask(buildings->LoadAllBuilding(MainModel::Instance()->CurrentBuildingUID()));
        }
        return;
    }
    const MenuState menu = mCurrentMenuState == MenuState::On ? MenuState::Off : MenuState::On;
    SetStates(mCurrentPageState, menu);
    // After the first load the page is one of the two selections, so anything but SelectBuilding
    // means the panorama page. For example, once a panorama was chosen the states are
    // SelectPanorama and Off; the next gaze makes the menu On and fades that page in, not the
    // building list.
    Behaviour* loader = mCurrentPageState == PageState::SelectBuilding
                            ? static_cast<Behaviour*>(mBuildingLoader.Get())
                            : static_cast<Behaviour*>(mPanoramaLoader.Get());
    StartFadeTemplate(ObjectOf(loader), menu == MenuState::On ? FadeState::In : FadeState::Out, true);
}

void VRCurveUIController::OnClickInglassHome()
{
    SetStates(PageState::SelectBuilding, MenuState::On);
    // Only fades, without loading or releasing: the building page comes back with the cells it
    // already has.
    StartFadeTemplate(ObjectOf(mBuildingLoader.Get()), FadeState::In, true);
    StartFadeTemplate(ObjectOf(mPanoramaLoader.Get()), FadeState::Out, true);
}

void VRCurveUIController::OnReceiveClickBuildingCommand(
    const NotifyInGlassOnClickBuildingCellCommand& command)
{
    if (VRLoaderPanoramaController* panoramas = mPanoramaLoader.Get())
    {
        // The folder name picks what the panorama page loads, while the building name is just for
        // the title. The page fade below doesn't wait for this task.
        StartTask(panoramas->SetInsideDetail(command.FolderName()));
    }
    if (TextLabel* title = mBuildingTitleContent.Get())
    {
        title->SetText(command.BuildingName());
    }
    SetStates(PageState::SelectPanorama, MenuState::On);
    StartFadeTemplate(ObjectOf(mBuildingLoader.Get()), FadeState::Out, true);
    StartFadeTemplate(ObjectOf(mPanoramaLoader.Get()), FadeState::In, true);
}

void VRCurveUIController::OnReceiveClickPanoramaCommand(
    const NotifyInGlassOnClickPanoramaCellCommand& command)
{
    const std::string uid = command.PanoramaUID();
    EventManager::Instance()->QueueEvent(std::make_shared<NotifyMainControllerUpdatePanoramaUIDCommand>(uid));
    Panorama::PanoramaSephere::Instance()->OutputPanorama(command.PanoramaPath());
    MainModel* model = MainModel::Instance();
    MainModel::MarkerListPtr markers = model->GetMarkers(uid);
    // A missing marker list becomes an empty one, so Create still runs for the new panorama
    // instead of being skipped.
    MarkerController::Instance()->Create(StandPointMode::InGlass,
                                         markers != nullptr ? *markers : MarkerController::MarkerList{});
    StickerController::Instance()->Initialize(uid);
    StandPointEventController::Instance()->UpdateCameraRotation(StandPointMode::InGlass,
                                                                model->GetPanoramaRotation(uid), false);
    // Keeps the page and closes only the menu, so the next menu gaze returns to this building's
    // panoramas.
    SetStates(PageState::SelectPanorama, MenuState::Off);
    StartFadeTemplate(ObjectOf(mPanoramaLoader.Get()), FadeState::Out, true);
}

void VRCurveUIController::UpdateView(PageState pageState, MenuState menuState)
{
    bool show = false;
    switch (pageState)
    {
        case PageState::None:
        case PageState::SelectBuilding:
            show = false;
            break;
        case PageState::SelectPanorama:
            // The title and home button belong to the open panorama page: closing the menu hides
            // them and reopening it brings them back.
            show = menuState == MenuState::On;
            break;
        default:
            return;
    }
    if (SceneObject* title = mBuildingTitle.Get())
    {
        title->SetActive(show);
    }
    if (VRGazeEvent* home = mButtonInglassHome.Get())
    {
        home->GetSceneObject().SetActive(show);
    }
}

void VRCurveUIController::StartFadeTemplate(SceneObject* root, FadeState state, bool animate)
{
    if (root == nullptr)
    {
        return;
    }
    root->SetActive(true);
    // Walks a copy of the child list, so adding or removing children during the loop can't
    // invalidate the iteration.
    for (Transform* child : std::vector<Transform*>(root->GetTransform().GetChildren()))
    {
        SceneObject& object = child->GetSceneObject();
        LayoutHint* hint = object.GetComponent<LayoutHint>();
        if (hint != nullptr && hint->IsIgnoringLayout())
        {
            continue;
        }
        if (animate)
        {
            if (auto* fade = object.GetComponent<ButtonSetFadeAnimation>())
            {
                state == FadeState::In ? fade->FadeIn(mFadeSeconds) : fade->FadeOut(mFadeSeconds);
            }
            continue;
        }
        // Without animation the fade state isn't consulted: the child goes straight to 0.8 of its
        // size, transparent and not blocking the pointer, which also puts it out of the gaze ray's
        // reach.
        if (auto* group = object.GetComponent<UiGroup>())
        {
            object.GetTransform().SetLocalScale(Vector3::One() * 0.8f);
            group->SetAlpha(0.0f);
            group->SetBlockingPointer(false);
        }
    }
}

}  // namespace Quorvane::Module::VR
