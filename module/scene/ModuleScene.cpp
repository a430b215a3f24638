/*
 * Builds the module's object tree in code, then hands the same scene to the marker, editor and VR
 * builders. Construction runs in layers: managers and camera rigs, then the interface elements,
 * then their sprites and colours, and last the controllers. Later layers find earlier objects by
 * path through Require, so the names given at creation and the path constants must stay in step,
 * and an element must exist before the step that looks it up. Several roots are left inactive,
 * which is why the lookup includes inactive objects. AttachGraphics is separate because it needs a
 * graphics device, and it works on the panorama sphere that Build creates.
 */
#include "module/scene/ModuleScene.h"

#include "module/scene/EditorScene.h"
#include "module/scene/MarkerScene.h"
#include "module/scene/SceneElements.h"
#include "module/scene/VRScene.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/runtime/Contract.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiEventRouter.h"
#include "engine/ui/UiGroup.h"
#include "engine/xr/HeadTracker.h"
#include "module/core/EventManager.h"
#include "module/core/MainController.h"
#include "module/core/MainModel.h"
#include "module/core/NativeController.h"
#include "module/panorama/PanoramaSephere.h"
#include "module/services/FirebaseManager.h"
#include "module/services/GAController.h"
#include "module/services/GATrigger.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointEventController.h"
#include "module/standpoint/StickerController.h"
#include "module/ui/BackButtonUIController.h"
#include "module/ui/BackStateController.h"
#include "module/ui/DPIManger.h"
#include "module/ui/LoadingCircleController.h"
#include "module/ui/Localization.h"
#include "module/ui/TextSupportArabic.h"
#include "module/ui/TutorialBehavior.h"
#include "module/ui/TweenGroupController.h"
#include "module/ui/UIAlertManager.h"
#include "module/utility/FPSChecker.h"
#include "module/vr/VRCheckLandscape.h"

namespace Quorvane::Module {

using Engine::Button;
using Engine::Image;
using Engine::RectLayout;
using Engine::SceneObject;
using Engine::Vector2;
using GA::GATrigger;

namespace {

// A square button of `size` pixels anchored at `anchor` (pivot there too).
Button* MakeButton(Engine::Scene& scene, const char* name, SceneObject* parent, Vector2 anchor,
                   Vector2 position, float size = 120.0f)
{
    // The anchor doubles as the pivot, so a position of {-30, 30} at anchor {1, 0} puts the
    // button's bottom right corner 30 pixels in from the parent's right and bottom edges.
    return SceneElements::ImageButton(scene, name, parent, anchor, position, {size, size});
}

// A centred text that fills the area between the two anchors: the size added to that area is zero,
// so the label follows its parent's size. It ignores the pointer, so taps reach what lies behind
// it, such as the button it captions.
SceneObject* Label(Engine::Scene& scene, const char* name, SceneObject* parent, Vector2 anchorMin,
                   Vector2 anchorMax, int fontSize)
{
    SceneObject* object =
        SceneElements::Element(scene, name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* label = object->AddComponent<Engine::TextLabel>();
    label->SetAlignment(Engine::TextAlignment::MiddleCenter);
    label->SetFontSize(fontSize);
    label->SetPointerTarget(false);
    return object;
}

// A one-time hint bubble above a button; it never takes the button's taps. `side` is the
// button's edge the bubble lines up with (0 left, 0.5 centre, 1 right), so that a button near a
// screen edge keeps its bubble on screen. The text comes from the localization table.
void AddHint(Engine::Scene& scene, Button* button, UI::TutorialBehavior::TutorialType type, float side)
{
    // The hint's bottom edge sits 10 units above the button's top edge. With `side` 0 the left
    // edges line up. The edit marker button spans 30 to 150 from the screen's left, so a centred
    // bubble 260 wide would start at -40, off screen.
    SceneObject* hint = SceneElements::Element(scene, "Tutorial", &button->GetSceneObject(), {side, 1},
                                               {side, 1}, {side, 0}, {0, 10}, {260, 80});
    // Neither the bubble nor its text is a pointer target; both settings are needed, because the
    // two are separate graphics and either could catch a tap.
    hint->AddComponent<Image>()->SetPointerTarget(false);
    // Arabic hints are shaped and read right to left.
    SceneObject* text =
        SceneElements::Element(scene, "Text", hint, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -12});
    // The text area is the bubble less 24 by 12, so 236 by 68 is left for the wrapped text, and
    // best fit adapts the font to that space.
    auto* label = text->AddComponent<TextSupportArabic>();
    label->SetAlignment(Engine::TextAlignment::MiddleCenter);
    label->SetFontSize(20);
    label->SetPointerTarget(false);
    label->SetWrapping(true);
    label->SetBestFit(true);
    // The localization key is "Tutorial-" followed by the type's name, so a new tutorial type
    // needs a table entry under that key.
    text->AddComponent<Engine::LocalizedText>(std::string("Tutorial-") +
                                              UI::TutorialBehavior::TypeName(type));
    // The behaviour goes on the button, not on the bubble, because BuildControllers looks it up at
    // the button's own path. The bubble must stay named "Tutorial" with a child "Text", since
    // ApplyLooks styles them by those names.
    button->GetSceneObject().AddComponent<UI::TutorialBehavior>(type, hint);
}

// Creates the persistent objects. This runs first because BuildVRInterface and BuildSpinner later
// look up "Managers" to hang their own controllers under it.
void BuildManagers(Engine::Scene& scene)
{
    SceneObject* bus = scene.CreateObject("EventManager");
    bus->SetPersistent(true);
    bus->AddComponent<EventRelative::EventManager>();

    // The host addresses its calls to this object by name, so the name comes from the public
    // constant rather than from a literal here.
    SceneObject* host = scene.CreateObject(ModuleScene::mHostObjectName);
    host->SetPersistent(true);
    host->AddComponent<NativeController>();

    SceneObject* managers = scene.CreateObject("Managers");
    managers->SetPersistent(true);
    scene.CreateObject("FPSChecker", managers)->AddComponent<FPS::FPSChecker>();
    scene.CreateObject("MainModel", managers)->AddComponent<MainModel>();
    scene.CreateObject("Localization", managers)->AddComponent<i18n::Localization>();
    scene.CreateObject("GAController", managers)->AddComponent<GA::GAController>();
    // The module works against the production branch until the host names another.
    scene.CreateObject("FirebaseManager", managers)->AddComponent<FirebaseManager>()->mBranch =
        FirebaseManager::BranchTarget::Production;
    // The router and the drag threshold component share one object.
    SceneObject* router = scene.CreateObject("EventRouter", managers);
    router->AddComponent<Engine::UiEventRouter>();
    // Dense screens need a longer drag before a press becomes a drag.
    router->AddComponent<DPIManger>();
}

// The flat preview rig: the yaw pivot turns about the vertical axis, the pitch pivot below it
// tilts, and the camera sits at the centre of the panorama sphere.
void BuildCameraRigs(Engine::Scene& scene)
{
    // Yaw and pitch are on separate nested objects, so tilting the view never changes the axis
    // that the yaw turns about.
    SceneObject* rig = scene.CreateObject("CameraRig");
    SceneObject* pitch = scene.CreateObject("PitchPivot", rig);
    auto* camera = scene.CreateObject("CameraPreview", pitch)->AddComponent<Engine::Camera>();
    camera->SetMain(true);
    camera->SetFieldOfView(60.0f);

    // The headset rig: yaw rig, head-tracked transform, one camera per eye drawing half the screen.
    SceneObject* cardboard = scene.CreateObject("CardboardRoot");
    // The rig carries the yaw and the head below it carries the tracked rotation, so the view can
    // be turned by code without touching the tracked transform.
    SceneObject* curved = scene.CreateObject("CameraRigCurved", cardboard);
    SceneObject* head = scene.CreateObject("Head", curved);
    head->AddComponent<Engine::HeadTracker>();
    for (int eye = 0; eye < 2; ++eye)
    {
        SceneObject* object = scene.CreateObject(eye == 0 ? "EyeLeft" : "EyeRight", head);
        // The eyes sit 0.032 to either side of the head, 0.064 apart. The left one draws viewport
        // x from 0 to 0.5 and the right one from 0.5 to 1, both at full height.
        object->GetTransform().SetLocalPosition({eye == 0 ? -0.032f : 0.032f, 0.0f, 0.0f});
        auto* eyeCamera = object->AddComponent<Engine::Camera>();
        eyeCamera->SetViewportRect({eye == 0 ? 0.0f : 0.5f, 0.0f, 0.5f, 1.0f});
        eyeCamera->SetFieldOfView(90.0f);
        eyeCamera->SetStereoEye(eye == 0 ? Engine::Camera::StereoEye::Left
                                         : Engine::Camera::StereoEye::Right);
        // Each eye has its own skybox component, so the two can show different images.
        // BuildControllers passes both to the panorama sphere, finding them by the eye names used
        // here.
        object->AddComponent<Engine::CameraSkybox>();
    }
    // The headset cards open here: on the rig, so they stay where they opened while the head turns.
    scene.CreateObject("CurvedUI", curved);
    // Switched off once its children are in place. Everything below it is then inactive too, and
    // can still be found because Require searches inactive objects.
    cardboard->SetActive(false);

    // Empty containers at this point; MarkerScene keeps their paths as constants, so renaming one
    // here means changing its constant there.
    SceneObject* markers = scene.CreateObject("Markers");
    scene.CreateObject("MarkerViewerPreview", markers);
    scene.CreateObject("MarkerViewerVR", markers);
    scene.CreateObject("MarkerViewerEditor", markers);

    // The two children lie 200 units straight above and below the origin. The sticker controller
    // is added to the parent later, in BuildControllers.
    SceneObject* sticker = scene.CreateObject("Sticker");
    scene.CreateObject("StickerTop", sticker)->GetTransform().SetLocalPosition({0.0f, 200.0f, 0.0f});
    scene.CreateObject("StickerBottom", sticker)->GetTransform().SetLocalPosition({0.0f, -200.0f, 0.0f});
}

// The bottom row holds five buttons: as laid out for a 1280-wide screen they need 780 pixels, so
// a narrower (portrait) screen closes them up. An edge placed at `narrow` on a 720-wide screen
// and at `wide` on a 1280-wide one, linearly between: the anchor fraction and the offset.
struct RowEdge
{
    float anchor;
    float offset;
};

// Solves anchor * 720 + offset = narrow and anchor * 1280 + offset = wide. For 435 and 980 the
// anchor is 545 / 560, about 0.973, and the offset about -265.7: 700.7 - 265.7 = 435 and 1245.7 -
// 265.7 = 980. Nothing is clamped, so widths outside that range extend the same line.
RowEdge Between(float narrow, float wide)
{
    constexpr float kNarrow = 720.0f;
    constexpr float kWide = 1280.0f;
    const float anchor = (wide - narrow) / (kWide - kNarrow);
    return {anchor, narrow - anchor * kNarrow};
}

// Builds the Preview root with its bottom row. The parents are stretched over the whole canvas, so
// the anchor fractions below are fractions of the canvas width.
void BuildPreviewButtons(Engine::Scene& scene, SceneObject* canvas)
{
    SceneObject* preview = SceneElements::Stretch(scene, "Preview", canvas);
    SceneObject* control = SceneElements::Stretch(scene, "ButtonControl", preview);
    // Its hits fall through to the panorama except on the buttons themselves.
    Button* enterVR = MakeButton(scene, "ButtonEnterVR", control, {1, 0}, {-30, 30});
    enterVR->GetSceneObject().AddComponent<GATrigger>(GATrigger::Category::Panorama,
                                                      GATrigger::Event::ClickCardBoard);
    // Its left edge: 980 on a wide screen, 435 on a narrow one (15 pixels from either neighbour).
    const RowEdge image = Between(435.0f, 980.0f);
    // Built from its parts instead of with MakeButton, which would use the anchor as the pivot.
    // Here the pivot must stay at the left edge while the anchor is a fraction, or the computed
    // edge would no longer be the button's left edge.
    auto* editImage = SceneElements::Element(scene, "ButtonEditImage", control, {image.anchor, 0},
                                             {image.anchor, 0}, {0, 0}, {image.offset, 30}, {120, 120})
                          ->AddComponent<Image>()
                          ->GetSceneObject()
                          .AddComponent<Button>();
    AddHint(scene, editImage, UI::TutorialBehavior::TutorialType::EditImage, 0.5f);

    // 420 wide on a wide screen (buttons 150 apart), 390 on a narrow one (135 apart).
    const RowEdge functionsEnd = Between(30.0f + 390.0f, 30.0f + 420.0f);
    // The width is the anchor span plus the size given here. The 30 pixel start is taken off
    // because the offset describes the right edge, not the width. On a 720-wide screen that is
    // 38.6 + 351.4 = 390, and on a 1280-wide one 68.6 + 351.4 = 420.
    SceneObject* functions =
        SceneElements::Element(scene, "FunctionButtons", control, {0, 0}, {functionsEnd.anchor, 0}, {0, 0},
                               {30, 30}, {functionsEnd.offset - 30.0f, 120});
    // The three buttons are pinned to the left, centre and right of the row, so their spacing
    // follows its width: left edges at 0, 150 and 300 when it is 420 wide, at 0, 135 and 270 when
    // it is 390.
    Button* editMarker = MakeButton(scene, "ButtonEditMarker", functions, {0, 0}, {0, 0});
    AddHint(scene, editMarker, UI::TutorialBehavior::TutorialType::EditMarker, 0.0f);
    Button* editAngle = MakeButton(scene, "ButtonEditAngle", functions, {0.5f, 0}, {0, 0});
    editAngle->GetSceneObject().AddComponent<GATrigger>(GATrigger::Category::Panorama,
                                                        GATrigger::Event::ClickAngle);
    Button* changePanorama = MakeButton(scene, "ButtonChangePanorama", functions, {1, 0}, {0, 0});
    changePanorama->GetSceneObject().AddComponent<GATrigger>(GATrigger::Category::Panorama,
                                                             GATrigger::Event::ClickSwitchPano);
    preview->SetActive(false);
}

// Builds a mirrored pair of back buttons in the top corners, one for each reading direction, and
// gives both to one controller.
void BuildSuperView(Engine::Scene& scene, SceneObject* canvas)
{
    SceneObject* superView = SceneElements::Stretch(scene, "SuperView", canvas);
    SceneObject* backRoot = SceneElements::Stretch(scene, "BackButtons", superView);
    // The root itself catches nothing; only the two buttons do.
    auto* back = backRoot->AddComponent<UI::BackButtonUIController>();
    Button* left = MakeButton(scene, "ButtonBackL", backRoot, {0, 1}, {30, -30}, 100.0f);
    Button* right = MakeButton(scene, "ButtonBackR", backRoot, {1, 1}, {-30, -30}, 100.0f);
    back->mButtonL = left;
    back->mButtonR = right;
    SceneObject* iconL = SceneElements::Stretch(scene, "Icon", &left->GetSceneObject());
    SceneObject* iconR = SceneElements::Stretch(scene, "Icon", &right->GetSceneObject());
    back->mIconL = iconL->AddComponent<Image>();
    back->mIconR = iconR->AddComponent<Image>();
    // The icon covers its whole button, so it must let the pointer through for the button to get
    // the tap.
    back->mIconL->SetPointerTarget(false);
    back->mIconR->SetPointerTarget(false);
    // Both buttons start hidden on their own account, so activating SuperView alone shows neither
    // of them.
    left->GetSceneObject().SetActive(false);
    right->GetSceneObject().SetActive(false);
    superView->SetActive(false);
}

// Builds the canvas roots for headset use and the empty Loading root, which BuildSpinner fills and
// therefore needs to exist first.
void BuildVRInterface(Engine::Scene& scene, SceneObject* canvas)
{
    SceneObject* rotate = SceneElements::Stretch(scene, "RotateLandscape", canvas);
    rotate->AddComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.8f});
    Label(scene, "Text", rotate, {0, 0}, {1, 1}, 32);
    rotate->SetActive(false);

    SceneObject* cardboardUI = SceneElements::Stretch(scene, "CardboardUI", canvas);
    Button* back = MakeButton(scene, "ButtonBack", cardboardUI, {0, 1}, {30, -30}, 100.0f);
    cardboardUI->SetActive(false);

    // The controller lives under Managers and not beside its button, because CardboardUI has just
    // been switched off and would leave it inactive as well.
    SceneObject* stack = scene.CreateObject("BackState", ModuleScene::Require(scene, "Managers"));
    auto* controller = stack->AddComponent<UI::BackStateController>();
    controller->mBackButton = back;

    // The spinner is placed here when it first shows.
    SceneElements::Stretch(scene, "Loading", canvas);
}

// The alert has a canvas of its own with sort order 10, so it can be layered over the main canvas
// whatever is added there.
void BuildAlertPanel(Engine::Scene& scene)
{
    SceneObject* alertCanvas = scene.CreateObject("AlertCanvas");
    alertCanvas->AddComponent<Engine::Canvas>()->SetSortOrder(10);
    SceneObject* panel = SceneElements::Element(scene, "AlertPanel", alertCanvas, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                {0.5f, 0.5f}, {0, 0}, {600, 340});
    panel->AddComponent<Image>();
    auto* group = panel->AddComponent<Engine::UiGroup>();
    group->SetAlpha(0.0f);
    // Closed: shrunk to nothing, so it neither shows nor catches taps until it opens.
    panel->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    // On the 340-high panel the title takes the top 85 units and the message the next 153, ending
    // 102 above the bottom. The buttons reach from 20 to 90, so 12 units stay free between them
    // and the message.
    SceneObject* title = Label(scene, "Title", panel, {0, 0.75f}, {1, 1}, 28);
    SceneObject* message = Label(scene, "Message", panel, {0, 0.3f}, {1, 0.75f}, 22);
    const char* names[] = {"ButtonYes", "ButtonNo", "ButtonConfirm"};
    // Yes and No stand side by side, at 330 to 570 and 30 to 270 on the 600-wide panel. Confirm,
    // at 180 to 420, overlaps both, so the layout serves either the pair or Confirm alone.
    const Vector2 anchors[] = {{0.75f, 0}, {0.25f, 0}, {0.5f, 0}};
    Button* buttons[3] = {};
    Engine::TextLabel* captions[3] = {};
    // Names, anchors, buttons and captions share one index; the assignments to the alert manager
    // below rely on the order Yes, No, Confirm.
    for (int i = 0; i < 3; ++i)
    {
        SceneObject* button = SceneElements::Element(scene, names[i], panel, anchors[i], anchors[i],
                                                     {0.5f, 0}, {0, 20}, {240, 70});
        button->AddComponent<Image>();
        buttons[i] = button->AddComponent<Button>();
        captions[i] = Label(scene, "Text", button, {0, 0}, {1, 1}, 22)->GetComponent<Engine::TextLabel>();
    }

    // Opening grows the panel from nothing and fades it in; closing plays the same backward.
    auto* opening = panel->AddComponent<Engine::TweenPlayer>();
    // Both tracks last 0.25, so the growth and the fade end together. Their start values equal the
    // closed state set above, so the first opening begins without a jump.
    opening->AddTrack(
        Engine::TweenTrack::LocalScale(panel->GetTransform(), {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.25f));
    // The callback holds a Ref and tests it on each step instead of keeping the raw pointer, so a
    // step that finds the group gone does nothing.
    Engine::Ref<Engine::UiGroup> fade(group);
    opening->AddTrack(Engine::TweenTrack::Value(0.0f, 1.0f, 0.25f, [fade](float alpha) {
        if (fade)
        {
            fade->SetAlpha(alpha);
        }
    }));
    auto* tweens = panel->AddComponent<TweenGroupController>();
    tweens->AllPlayTweens.emplace_back(opening);

    auto* alert = panel->AddComponent<UI::UIAlertManager>();
    alert->TweenController = tweens;
    alert->BtnYes = buttons[0];
    alert->BtnNo = buttons[1];
    alert->BtnConfirm = buttons[2];
    alert->BtnYesText = captions[0];
    alert->BtnNoText = captions[1];
    alert->BtnConfirmText = captions[2];
    alert->DisplayTitle = title->GetComponent<Engine::TextLabel>();
    alert->DisplayMessage = message->GetComponent<Engine::TextLabel>();
}

// The loading indicator over everything but the alert: a dimming background, the spinner image
// and its message, under the canvas's "Loading" root. Hidden until the main model shows it.
void BuildSpinner(Engine::Scene& scene)
{
    // Needs the Loading root from BuildVRInterface. Without it the function returns early and no
    // loading controller is created.
    SceneObject* root = ModuleScene::Require(scene, ModuleScene::PathLoadingRoot);
    if (root == nullptr)
    {
        return;
    }
    SceneObject* background = SceneElements::Stretch(scene, "Background", root);
    auto* dim = background->AddComponent<Image>();
    dim->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    SceneObject* spinner = SceneElements::Element(scene, "LoadingCircle", root, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                  {0.5f, 0.5f}, {0, 0}, {160, 160});
    SceneElements::Element(scene, "LoadingCircle_Image", spinner, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                           {0, 0})
        ->AddComponent<Image>();
    // Anchored from -0.5 to 0 of the spinner's height, so the message hangs below the 160-unit
    // spinner in a strip 80 high.
    Label(scene, "LoadingCircle_Text", spinner, {0, -0.5f}, {1, 0}, 22);

    // The controller reads its references when first enabled, so it wakes after they are set.
    SceneObject* holder =
        scene.CreateObject("LoadingCircleController", ModuleScene::Require(scene, "Managers"));
    holder->SetActive(false);
    auto* loading = holder->AddComponent<UI::LoadingCircleController>();
    loading->mBackground = dim;
    loading->mLoadingCircle = spinner;
    loading->mCurrentUIRoot = root;
    holder->SetActive(true);
    // Comes after activation, so the controller already has its references when it is told to hide
    // the indicator.
    loading->SetLoadingCircle(false, "");
}

// Gives null in two cases: no object at the path, which Require reports, and an object without
// that component, which passes without a report. Callers that use the result at once must test it.
template <typename T>
T* ComponentAt(Engine::Scene& scene, const char* path)
{
    SceneObject* object = ModuleScene::Require(scene, path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

SceneObject* ObjectAt(Engine::Scene& scene, const char* path) { return ModuleScene::Require(scene, path); }

Engine::Transform* TransformAt(Engine::Scene& scene, const char* path)
{
    SceneObject* object = ModuleScene::Require(scene, path);
    return object != nullptr ? &object->GetTransform() : nullptr;
}

// The controllers and their references into the content built above.
void BuildControllers(Engine::Scene& scene)
{
    SceneObject* sphereObject = scene.CreateObject("PanoramaSphere");
    auto* sphere = sphereObject->AddComponent<Panorama::PanoramaSephere>();
    // The lookups depend on the rig built in BuildCameraRigs, even though that rig is inactive by
    // now.
    sphere->SetEyeSkyboxes(
        ComponentAt<Engine::CameraSkybox>(scene, "CardboardRoot/CameraRigCurved/Head/EyeLeft"),
        ComponentAt<Engine::CameraSkybox>(scene, "CardboardRoot/CameraRigCurved/Head/EyeRight"));

    scene.CreateObject("MarkerController")->AddComponent<MarkerController>();

    auto* events = scene.CreateObject("StandPointEventController")->AddComponent<StandPointEventController>();
    // The controller gets transforms rather than cameras: the preview's yaw pivot, the headset's
    // yaw rig and the tracked head below it.
    events->CameraRootPreviewUI = TransformAt(scene, ModuleScene::PathCameraRigPreview);
    events->CameraRootCurvedUI = TransformAt(scene, ModuleScene::PathCameraRigCurved);
    events->CameraHeadRotation = TransformAt(scene, ModuleScene::PathHead);

    if (SceneObject* sticker = ObjectAt(scene, "Sticker"))
    {
        sticker->AddComponent<StickerController>();
    }

    auto* vr = scene.CreateObject("VRCheckLandscape")->AddComponent<VR::VRCheckLandscape>();
    vr->mRotateLandscapeView = ObjectAt(scene, ModuleScene::PathRotateLandscape);
    vr->mRootCardboard = ObjectAt(scene, ModuleScene::PathCardboardRoot);
    vr->mRootPreview = ObjectAt(scene, ModuleScene::PathPreview);
    vr->mRootButtonControl = ObjectAt(scene, ModuleScene::PathButtonControl);

    // The references are stored as found, so a failed lookup leaves a null member here. The edit
    // image and edit marker paths are each looked up twice, because both the button and its
    // tutorial behaviour sit on the same object.
    auto* main = scene.CreateObject("MainController")->AddComponent<MainController>();
    main->mRootCardboardUI = ObjectAt(scene, ModuleScene::PathCardboardUI);
    main->mRootCardboard = ObjectAt(scene, ModuleScene::PathCardboardRoot);
    main->mRootPreview = ObjectAt(scene, ModuleScene::PathPreview);
    main->mRootSuperView = ObjectAt(scene, ModuleScene::PathSuperView);
    main->mButtonEditImage = ComponentAt<Button>(scene, ModuleScene::PathButtonEditImage);
    main->mButtonEditImageTutorial =
        ComponentAt<UI::TutorialBehavior>(scene, ModuleScene::PathButtonEditImage);
    main->mButtonEnterVR = ComponentAt<Button>(scene, ModuleScene::PathButtonEnterVR);
    main->mButtonBackControl = ComponentAt<UI::BackButtonUIController>(scene, ModuleScene::PathBackButtons);
    main->mFunctionButtonsRoot = ObjectAt(scene, ModuleScene::PathFunctionButtons);
    main->mButtonEditMarker = ComponentAt<Button>(scene, ModuleScene::PathButtonEditMarker);
    main->mButtonEditAngle = ComponentAt<Button>(scene, ModuleScene::PathButtonEditAngle);
    main->mButtonChangePanorama = ComponentAt<Button>(scene, ModuleScene::PathButtonChangePanorama);
    main->mButtonEditMarkerTutorial =
        ComponentAt<UI::TutorialBehavior>(scene, ModuleScene::PathButtonEditMarker);
}

// ---- Looks of the interface elements -----------------------------------------------------------

constexpr Engine::Color kPanelShade{0.08f, 0.10f, 0.14f, 0.85f};
constexpr Engine::Color kAccent{0.16f, 0.55f, 0.95f, 1.0f};

std::shared_ptr<Engine::Sprite> PackagedSprite(const char* path)
{
    return Engine::PackagedResources::Load<Engine::Sprite>(path, Engine::AssetKind::Sprite);
}

// A null `sprite` means tint only and leaves the image's sprite as it is. An object without an
// Image is skipped, so the look is simply not applied.
void SetImageLook(Engine::Scene& scene, const std::string& path, const char* sprite, Engine::Color color)
{
    if (Image* image = ComponentAt<Image>(scene, path.c_str()))
    {
        if (sprite != nullptr)
        {
            image->SetSprite(PackagedSprite(sprite));
            image->SetPreservingAspect(true);
        }
        image->SetColor(color);
    }
}

void SetTextColor(Engine::Scene& scene, const std::string& path, Engine::Color color)
{
    if (auto* label = ComponentAt<Engine::TextLabel>(scene, path.c_str()))
    {
        label->SetColor(color);
    }
}

// Sprites and colours of the elements built above; names, paths and layout stay as they are.
void ApplyLooks(Engine::Scene& scene)
{
    // The sprites are drawn with a white tint, which leaves their own colours unchanged.
    const std::pair<std::string, const char*> buttons[] = {
        {ModuleScene::PathButtonEnterVR, "UI/Button-EnterVR"},
        {ModuleScene::PathButtonEditImage, "UI/Button-EditImage"},
        {ModuleScene::PathButtonEditMarker, "UI/Button-EditMarker"},
        {ModuleScene::PathButtonEditAngle, "UI/Button-EditAngle"},
        {ModuleScene::PathButtonChangePanorama, "UI/Button-ChangePanorama"},
        {"Canvas/CardboardUI/ButtonBack", "UI/Button-Back"},
    };
    for (const auto& [path, sprite] : buttons)
    {
        SetImageLook(scene, path, sprite, Engine::Color::White());
    }
    // Just these two buttons were given a hint by AddHint. Adding another path here without its
    // bubble would make Require report a missing object.
    for (const char* path : {ModuleScene::PathButtonEditImage, ModuleScene::PathButtonEditMarker})
    {
        if (auto* bubble = ComponentAt<Image>(scene, (std::string(path) + "/Tutorial").c_str()))
        {
            MarkerScene::SetPanelLook(*bubble, kPanelShade);
        }
        SetTextColor(scene, std::string(path) + "/Tutorial/Text", Engine::Color::White());
    }
    // The back buttons show their icon child; the button itself only catches the tap.
    if (auto* back = ComponentAt<UI::BackButtonUIController>(scene, ModuleScene::PathBackButtons))
    {
        // Loaded once and shared, so the preview and VR states of the back button show the same
        // picture.
        back->mIconPreview = PackagedSprite("UI/Button-Back");
        back->mIconVR = back->mIconPreview;
    }
    for (const char* path : {ModuleScene::PathButtonBackL, ModuleScene::PathButtonBackR})
    {
        // The button's own image is made fully transparent but stays in place as the tap area; the
        // visible arrow is drawn by the Icon child.
        SetImageLook(scene, path, nullptr, Engine::Color::Clear());
        SetImageLook(scene, std::string(path) + "/Icon", "UI/Button-Back", Engine::Color::White());
    }
    SetTextColor(scene, std::string(ModuleScene::PathRotateLandscape) + "/Text", Engine::Color::White());
    for (const char* name : {"ButtonYes", "ButtonNo", "ButtonConfirm"})
    {
        const std::string path = std::string(ModuleScene::PathAlertPanel) + "/" + name;
        SetImageLook(scene, path, nullptr, kAccent);
        SetTextColor(scene, path + "/Text", Engine::Color::White());
    }
    // Ends in a slash because the two names below are appended to it directly.
    const std::string spinner = std::string(ModuleScene::PathLoadingRoot) + "/LoadingCircle/";
    SetImageLook(scene, spinner + "LoadingCircle_Image", "UI/Spinner", Engine::Color::White());
    SetTextColor(scene, spinner + "LoadingCircle_Text", Engine::Color::White());
}

}  // namespace

// The search covers inactive objects because Preview, SuperView, CardboardUI and the headset rig
// are all switched off by the time they are looked up. Where the contract check returns instead of
// stopping, callers get null and have to handle it.
SceneObject* ModuleScene::Require(Engine::Scene& scene, std::string_view path)
{
    SceneObject* object = scene.FindIncludingInactive(path);
    // A typo in a path is the builder's fault: named here, not an anonymous crash later.
    if (!Engine::Contract::Holds(object != nullptr, "ModuleScene::Require",
                                 "an object exists at " + std::string(path)))
    {
        return nullptr;
    }
    return object;
}

// Call this after Build, since it uses the sphere instance at once. Repeated calls are harmless: a
// sphere that already has a material keeps it, and its shaders are not set again.
void ModuleScene::AttachGraphics(Engine::Scene& /*scene*/)
{
    auto* sphere = Panorama::PanoramaSephere::Instance();
    if (sphere->GetMaterialTarget() != nullptr)
    {
        return;
    }
    sphere->SetMaterialTarget(
        std::make_shared<Engine::Material>(Engine::Shader::Find("PanoramaSky"), "PanoramaSky"));
    sphere->SetShaderEquirectangular(Engine::Shader::Find("EquirectangularOutput"));
    sphere->SetShaderCubeMap(Engine::Shader::Find("SixSidedSkybox"));
}

// The order matters. Managers come before the interface parts that attach to them, the looks
// follow the elements they style, and the controllers follow everything they reference. The marker
// builder wires into those controllers, so it cannot move above BuildControllers.
void ModuleScene::Build(Engine::Scene& scene)
{
    BuildManagers(scene);
    BuildCameraRigs(scene);
    SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    BuildPreviewButtons(scene, canvas);
    BuildSuperView(scene, canvas);
    BuildVRInterface(scene, canvas);
    BuildAlertPanel(scene);
    BuildSpinner(scene);
    ApplyLooks(scene);
    // The main controller's start-up (its first frame) initialises the model, the bridge and the
    // rest in their order.
    BuildControllers(scene);
    MarkerScene::Build(scene);
    EditorScene::Build(scene);
    VRScene::Build(scene);
}

}  // namespace Quorvane::Module
