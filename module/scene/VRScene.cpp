/*
 * Builds the headset's gaze pointer and curved menu on camera rigs that already exist, and
 * registers builders for the menu's cells and page buttons. Build registers the templates before
 * anything else, because BuildMenu loads them by path while it sets up the two page loaders.
 * BuildGaze puts the raycaster and the ring on the head; BuildMenu makes the menu and hands its
 * parts to one VRCurveUIController. What can be gazed at goes through GazeTarget, while images and
 * texts that are only drawn are switched off as pointer targets.
 */
#include "module/scene/VRScene.h"

#include <cmath>
#include <memory>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridArrangement.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutHint.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "module/panorama/FollowCameraAndHide.h"
#include "module/scene/ModuleScene.h"
#include "module/scene/SceneElements.h"
#include "module/ui/ButtonSetFadeAnimation.h"
#include "module/ui/UIColliderFit.h"
#include "module/vr/VRCellBuildingController.h"
#include "module/vr/VRCellPanoramaController.h"
#include "module/vr/VRCellPanoramaGroupController.h"
#include "module/vr/VRCurveUIController.h"
#include "module/vr/VREyeRaycaster.h"
#include "module/vr/VRGazeEvent.h"
#include "module/vr/VRLoaderBuildingController.h"
#include "module/vr/VRLoaderPanoramaController.h"
#include "module/vr/VRResourcesSearcher.h"
#include "module/vr/VRResourcesTarget.h"

namespace Quorvane::Module {

using Engine::Color;
using Engine::Image;
using Engine::RectLayout;
using Engine::SceneObject;
using Engine::TextLabel;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using namespace VR;

namespace {

// Starting colour of both kinds of cell and of the title's backing; the 0.85 alpha lets a little
// of the scene through.
constexpr Color kCellShade{0.08f, 0.10f, 0.14f, 0.85f};
constexpr Color kButtonShade{0.16f, 0.55f, 0.95f, 1.0f};
// The headset badges lie 2500 units out; the eyes must reach past them.
constexpr float kEyeFarClip = 5000.0f;
// Lies between the badges at 2500 and the far clip at 5000: the ray reaches the badges but does
// not run past what the cameras draw.
constexpr float kRayLength = 4000.0f;

// A world-space interface root at `position` under `parent`, one layout unit = `scale` units.
SceneObject* WorldCanvas(Engine::Scene& scene, const char* name, SceneObject* parent, Vector3 position,
                         float scale, int sortOrder)
{
    SceneObject* root = scene.CreateObject(name, parent);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetMode(Engine::CanvasMode::WorldSpace);
    canvas->SetSortOrder(sortOrder);
    // The root has no extent, so centred children are placed by their offset alone: the home
    // button at {600, 0} under a scale of 0.6 lies 360 scene units to the side.
    root->AddComponent<RectLayout>()->SetSizeDelta({0, 0});
    root->GetTransform().SetLocalPosition(position);
    root->GetTransform().SetLocalScale(Vector3::One() * scale);
    return root;
}

// A gaze target: an image with a box collider on its drawn quad and a gaze button.
VRGazeEvent* GazeTarget(SceneObject& object, Vector2 size, Color color)
{
    // Callers pass the same size they gave the element, so that the collider starts out matching
    // the image. The image added here is also the one that callers fetch later with GetComponent,
    // so GazeTarget has to run before those lookups.
    object.AddComponent<Image>()->SetColor(color);
    object.AddComponent<Engine::BoxCollider>()->SetSize({size.x, size.y, 1.0f});
    // Laid-out elements are drawn away from their transforms; the collider follows the drawing.
    object.AddComponent<UI::UIColliderFit>();
    return object.AddComponent<VRGazeEvent>();
}

// A cell fades with the page and leaves with ClearChild (its layout hint does not ignore layout).
void CellBasics(SceneObject& cell)
{
    cell.AddComponent<Engine::LayoutHint>();
    auto* group = cell.AddComponent<Engine::UiGroup>();
    // A new cell starts fully transparent and stays unseen until its group's alpha is raised.
    group->SetAlpha(0.0f);
    group->SetBlockingPointer(false);
    cell.AddComponent<ButtonSetFadeAnimation>();
}

SceneObject* BuildBuildingCell(Engine::Scene& scene, Transform* parent)
{
    // The same size as BuildMenu gives the building loader's grid; change the two together.
    const Vector2 size{300, 340};
    SceneObject* cell = SceneElements::Centered(scene, "BuildingCell", parent, {0, 0}, size);
    CellBasics(*cell);
    VRGazeEvent* gaze = GazeTarget(*cell, size, kCellShade);
    auto* controller = cell->AddComponent<VRCellBuildingController>();
    // This is the image GazeTarget has just added, so the cell's background and its gaze surface
    // are one and the same.
    controller->Background = cell->GetComponent<Image>();
    controller->mButton = gaze;
    // In a cell reaching from -170 to 170, the cover spans -75 to 135 and the title below it -155
    // to -105, which leaves 30 units between them.
    auto* cover = SceneElements::Centered(scene, "Cover", &cell->GetTransform(), {0, 30}, {280, 210})
                      ->AddComponent<Image>();
    cover->SetPointerTarget(false);
    // A picture that is not 4:3 is fitted inside the 280 by 210 area and not stretched to it.
    cover->SetPreservingAspect(true);
    controller->mThumbnail = cover;
    controller->Title = SceneElements::Text(scene, "Title", &cell->GetTransform(), {0, -130}, {280, 50}, 28);
    return cell;
}

SceneObject* BuildPanoramaButton(Engine::Scene& scene, Transform* parent)
{
    // Matches the cell size of the RoomList grid in BuildPanoramaGroupCell.
    const Vector2 size{110, 62};
    SceneObject* button = SceneElements::Centered(scene, "PanoramaButton", parent, {0, 0}, size);
    // White leaves the thumbnail untinted; the same image shows the picture and takes the gaze.
    VRGazeEvent* gaze = GazeTarget(*button, size, Color::White());
    auto* controller = button->AddComponent<VRCellPanoramaController>();
    controller->mThumbnail = button->GetComponent<Image>();
    controller->mButton = gaze;
    return button;
}

SceneObject* BuildPanoramaGroupCell(Engine::Scene& scene, Transform* parent)
{
    SceneObject* cell = SceneElements::Centered(scene, "PanoramaGroupCell", parent, {0, 0}, {250, 420});
    CellBasics(*cell);
    // A plain image without collider or gaze button: the group cell itself does not react to gaze,
    // only the panorama buttons made from its template do.
    auto* background = cell->AddComponent<Image>();
    background->SetColor(kCellShade);
    background->SetPointerTarget(false);
    auto* controller = cell->AddComponent<VRCellPanoramaGroupController>();
    controller->Background = background;
    controller->Title = SceneElements::Text(scene, "Title", &cell->GetTransform(), {0, 180}, {240, 44}, 26);
    // The list spans -200 to 150 and the title 158 to 202, so they stay 8 units apart inside a
    // cell that ends at 210.
    SceneObject* room =
        SceneElements::Centered(scene, "RoomList", &cell->GetTransform(), {0, -25}, {240, 350});
    auto* grid = room->AddComponent<Engine::GridArrangement>();
    // Two columns take 110 + 10 + 110 = 230 of the 240 units of width. Five rows take 5 * 62 + 4 *
    // 8 = 342 of the 350 units of height, so ten buttons fit and a sixth row would run over.
    grid->SetCellSize({110, 62});
    grid->SetSpacing({10, 8});
    grid->SetFixedColumnCount(2);
    controller->RoomListGobj = room;
    // Loads what RegisterTemplates stored under this path, so the cell depends on that
    // registration having been made.
    controller->RectButtonTemplate = Engine::PackagedResources::Load<Engine::Prefab>(
        VRScene::PathPanoramaButtonTemplate, Engine::AssetKind::Prefab);
    return cell;
}

SceneObject* BuildPageButton(Engine::Scene& scene, Transform* parent, bool next)
{
    const Vector2 size{90, 200};
    SceneObject* button =
        SceneElements::Centered(scene, next ? "PageNext" : "PagePrev", parent, {0, 0}, size);
    // Page buttons get a layout hint like the cells but no UiGroup of their own, so they do not
    // start transparent as the cells do.
    button->AddComponent<Engine::LayoutHint>();
    GazeTarget(*button, size, kButtonShade);
    SceneElements::Text(scene, "Text", &button->GetTransform(), {0, 0}, size, 40)->SetText(next ? ">" : "<");
    return button;
}

// The path has to be one that RegisterTemplates has already registered, which is why Build calls
// that first.
std::shared_ptr<Engine::Prefab> Template(const char* path)
{
    return Engine::PackagedResources::Load<Engine::Prefab>(path, Engine::AssetKind::Prefab);
}

// A page of the menu: a row of cells and page buttons in the item area.
// The two pages lie in separate bands (buildings above, panoramas below): a faded-out page keeps
// its colliders, and a gaze resting on them skips the frame.
template <typename Loader>
Loader* BuildLoader(Engine::Scene& scene, const char* name, Transform* menu, const char* itemTemplate,
                    int itemBuffer, Vector2 cellSize, float height)
{
    SceneObject* object = SceneElements::Centered(scene, name, menu, {0, height}, {1300, cellSize.y});
    auto* group = object->AddComponent<Engine::UiGroup>();
    auto* grid = object->AddComponent<Engine::GridArrangement>();
    grid->SetCellSize(cellSize);
    grid->SetSpacing({16, 0});
    // Columns for a full page plus the previous and next buttons, which keeps them all on one row:
    // 3 + 2 = 5 for buildings, 4 + 2 = 6 for panoramas.
    grid->SetFixedColumnCount(itemBuffer + 2);
    // Loader can be any component type that has the fields set below; nothing else here depends on
    // which page is being built.
    auto* loader = object->AddComponent<Loader>();
    loader->ItemGroup = group;
    loader->ItemTemplate = Template(itemTemplate);
    loader->ItemButtonNextTemplate = Template(VRScene::PathPageNextTemplate);
    loader->ItemButtonPrevTemplate = Template(VRScene::PathPagePrevTemplate);
    loader->ItemBuffer = itemBuffer;
    loader->BackgroundColorSet = {{0.10f, 0.14f, 0.22f, 0.9f},
                                  {0.14f, 0.12f, 0.22f, 0.9f},
                                  {0.10f, 0.20f, 0.18f, 0.9f},
                                  {0.20f, 0.14f, 0.10f, 0.9f}};
    loader->FadeInDuration = 0.3f;
    loader->FadeOutDuration = 0.3f;
    return loader;
}

void BuildGaze(Engine::Scene& scene, SceneObject* head)
{
    auto* raycaster = head->AddComponent<VREyeRaycaster>();
    raycaster->mCameraTrans = &head->GetTransform();
    SceneObject* left = scene.FindIncludingInactive("CardboardRoot/CameraRigCurved/Head/EyeLeft");
    // Without a left eye the raycaster gets a null camera and the rest of the gaze setup still
    // goes ahead.
    raycaster->mCamera = left != nullptr ? left->GetComponent<Engine::Camera>() : nullptr;
    raycaster->mRayLength = kRayLength;
    for (auto* camera : head->GetComponentsInChildren<Engine::Camera>(true))
    {
        // The near clip is read back and written unchanged; only the far clip moves.
        camera->SetClipPlanes(camera->GetNearClip(), kEyeFarClip);
    }

    // As a child of the head the ring stays in the middle of the view. At 300 units it is half as
    // far away as the menu, and its sort order of 20 is above the menu's 10.
    SceneObject* ring = WorldCanvas(scene, "GazeRing", head, {0, 0, VRScene::RingDistance}, 0.5f, 20);
    SceneObject* circle = SceneElements::Centered(scene, "Circle", &ring->GetTransform(), {0, 0}, {72, 72});
    auto* image = circle->AddComponent<Image>();
    // The spinner's ring, swept by the dwell.
    image->SetSprite(
        Engine::PackagedResources::Load<Engine::Sprite>("UI/Spinner", Engine::AssetKind::Sprite));
    image->SetType(Engine::ImageType::Filled);
    image->SetFillMethod(Engine::FillMethod::Radial360);
    image->SetFillOrigin(2);
    // An empty fill draws nothing, so no ring shows until the dwell raises the amount.
    image->SetFillAmount(0.0f);
    image->SetPointerTarget(false);
    image->SetColor(kButtonShade);
    // Starts at the idle scale that VRGazeEvent itself defines, so the two cannot drift apart.
    circle->GetTransform().SetLocalScale(Vector3::One() * VRGazeEvent::mIdleCircleScale);
    circle->AddComponent<VRResourcesTarget>(VRResourcesTarget::SearchType::CurvedUICircle);
    // A small dot marks the centre of the view while the ring is idle.
    auto* dot =
        SceneElements::Centered(scene, "Dot", &ring->GetTransform(), {0, 0}, {8, 8})->AddComponent<Image>();
    dot->SetPointerTarget(false);
}

void BuildMenu(Engine::Scene& scene, SceneObject* rig, SceneObject* head)
{
    // Hangs from the rig and not the head, so the viewer can look around the menu without it
    // turning along.
    SceneObject* menu =
        WorldCanvas(scene, "CurvedMenu", rig, {0, 0, VRScene::MenuDistance}, VRScene::MenuScale, 10);
    Transform* root = &menu->GetTransform();
    SceneObject* title = SceneElements::Centered(scene, "BuildingTitle", root, {0, 0}, {800, 70});
    title->AddComponent<Image>()->SetColor(kCellShade);
    title->GetComponent<Image>()->SetPointerTarget(false);
    TextLabel* titleText = SceneElements::Text(scene, "Text", &title->GetTransform(), {0, 0}, {780, 60}, 34);
    SceneObject* home = SceneElements::Centered(scene, "ButtonHome", root, {600, 0}, {90, 90});
    GazeTarget(*home, {90, 90}, kButtonShade);
    SceneElements::Text(scene, "Text", &home->GetTransform(), {0, 0}, {90, 90}, 24)->SetText("Home");

    // The building row is centred at 220 and spans 50 to 390; the panorama row at -260 spans -470
    // to -50. The title (-35 to 35) and the home button (-45 to 45) sit in the gap between. A
    // taller cell or another height must keep these bands apart.
    auto* buildings = BuildLoader<VRLoaderBuildingController>(scene, "BuildingLoader", root,
                                                              VRScene::PathBuildingCellTemplate,
                                                              VRScene::BuildingItemBuffer, {300, 340}, 220);
    auto* panoramas = BuildLoader<VRLoaderPanoramaController>(scene, "PanoramaLoader", root,
                                                              VRScene::PathPanoramaGroupTemplate,
                                                              VRScene::PanoramaItemBuffer, {250, 420}, -260);

    // The menu button lies below the view, 49 degrees down, and trails the head's yaw.
    SceneObject* pivot = scene.CreateObject("MenuButtonPivot", rig);
    // sin and cos take radians. At 49 degrees the holder lies about 453 units down and 394
    // forward, which is still 600 from the pivot.
    const float pitch = VRScene::MenuButtonPitch * Engine::MathUtil::Deg2Rad;
    SceneObject* holder =
        WorldCanvas(scene, "MenuButton", pivot,
                    {0, -std::sin(pitch) * VRScene::MenuDistance, std::cos(pitch) * VRScene::MenuDistance},
                    VRScene::MenuScale, 10);
    // Tilting by the same angle as the position keeps the button square to the line from the
    // pivot.
    holder->GetTransform().SetLocalEulerAngles({VRScene::MenuButtonPitch, 0, 0});
    SceneObject* button =
        SceneElements::Centered(scene, "Button", &holder->GetTransform(), {0, 0}, {160, 160});
    VRGazeEvent* menuGaze = GazeTarget(*button, {160, 160}, kButtonShade);
    SceneElements::Text(scene, "Text", &button->GetTransform(), {0, 0}, {160, 160}, 30)->SetText("Menu");
    // The follower acts on the pivot and not on the button, so turning the pivot swings the button
    // around the viewer at its fixed distance and pitch.
    auto* follower = pivot->AddComponent<FollowCameraAndHide>();
    follower->mCameraTrans = &head->GetTransform();
    follower->mSelfTrans = &pivot->GetTransform();
    follower->mTargetImage = button->GetComponent<Image>();

    // Made once all the parts it points to exist.
    auto* controller = scene.CreateObject("VRCurveUIController")->AddComponent<VRCurveUIController>();
    controller->mButtonInglassMenu = menuGaze;
    controller->mButtonInglassHome = home->GetComponent<VRGazeEvent>();
    controller->mMenuButtonFollower = follower;
    controller->mBuildingLoader = buildings;
    controller->mPanoramaLoader = panoramas;
    controller->mBuildingTitle = title;
    controller->mBuildingTitleContent = titleText;
    // The title and home button start hidden; the controller holds direct pointers to them, so it
    // need not search for them to show them.
    title->SetActive(false);
    home->SetActive(false);
}

}  // namespace

// Each path gets a builder and not a finished object, so cells are made under whatever parent is
// passed in. The lambdas capture nothing and can outlive this call.
void VRScene::RegisterTemplates()
{
    Engine::PackagedResources::RegisterPrefab(
        PathBuildingCellTemplate,
        [](Engine::Scene& scene, Transform* parent) { return BuildBuildingCell(scene, parent); });
    Engine::PackagedResources::RegisterPrefab(
        PathPanoramaButtonTemplate,
        [](Engine::Scene& scene, Transform* parent) { return BuildPanoramaButton(scene, parent); });
    Engine::PackagedResources::RegisterPrefab(
        PathPanoramaGroupTemplate,
        [](Engine::Scene& scene, Transform* parent) { return BuildPanoramaGroupCell(scene, parent); });
    // Both page buttons share one builder; the flag picks the name and the arrow.
    Engine::PackagedResources::RegisterPrefab(
        PathPageNextTemplate,
        [](Engine::Scene& scene, Transform* parent) { return BuildPageButton(scene, parent, true); });
    Engine::PackagedResources::RegisterPrefab(
        PathPagePrevTemplate,
        [](Engine::Scene& scene, Transform* parent) { return BuildPageButton(scene, parent, false); });
}

void VRScene::Build(Engine::Scene& scene)
{
    RegisterTemplates();
    // The rig and the head must both be in the scene by now, since components and children are
    // added to them straight away.
    SceneObject* rig = scene.FindIncludingInactive(ModuleScene::PathCameraRigCurved);
    SceneObject* head = scene.FindIncludingInactive(ModuleScene::PathHead);
    BuildGaze(scene, head);
    BuildMenu(scene, rig, head);
    // The returned instance is not used; the call is made for its effect alone, after the ring's
    // VRResourcesTarget has been added.
    VRResourcesSearcher::Instance();
}

}  // namespace Quorvane::Module
