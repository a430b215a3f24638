/*
 * Builds the marker part of the scene: three world-space viewers, the flat memo and tag cards, the
 * pan controller and the sticker renderers. Build registers the badge and headset card templates
 * first, because each viewer loads the badge template by path while it is built. The viewers then
 * go to the shared MarkerController, and the preview and headset viewers go with the flat cards to
 * StandPointEventController. Headset cards are not placed here; their builders are registered for
 * later use. The viewer objects, the preview root, the curved interface root and the sticker
 * objects are looked up and used directly, so they must exist before Build runs.
 */
#include "module/scene/MarkerScene.h"

#include <memory>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "module/panorama/PanoramaPanController.h"
#include "module/scene/ModuleScene.h"
#include "module/scene/SceneElements.h"
#include "module/scene/TagCardLayout.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointEventController.h"
#include "module/standpoint/StandPointEventResourcesWrapper.h"
#include "module/standpoint/StandPointUserMenuTag.h"
#include "module/standpoint/StandPointViewer.h"
#include "module/standpoint/StickerController.h"
#include "module/vr/VRGazeLeaveDetecter.h"

namespace Quorvane::Module {

using Engine::Image;
using Engine::RectLayout;
using Engine::SceneObject;
using Engine::TextLabel;
using Engine::Vector2;
using Engine::Vector3;
using StandPoint::StandPointBehaviour;
using StandPoint::StandPointMode;
using StandPoint::StandPointUserMenuTag;
using StandPoint::StandPointViewer;

namespace {

// Shared by the scale, fade and collider tracks, so a card reaches its full size at the moment it
// becomes able to take hits.
constexpr float kCardSeconds = 0.25f;
// Headset badges lie 1000 times farther out than flat ones (on a sphere of radius 2500).
constexpr float kHeadsetBadgeScale = MarkerScene::BadgeScale * 2500.0f;

// A wrapped text kept inside its rectangle on a card: a long note or description shrinks its
// font until it fits, and a mask around it cuts whatever would still spill over the card.
TextLabel* FittedText(Engine::Scene& scene, const char* name, Engine::Transform* parent, Vector2 position,
                      Vector2 size, int fontSize, Engine::TextAlignment alignment)
{
    // The label sits at the centre of a mask of the same size. The caller gets the label, not the
    // mask, so code that needs the outer rectangle must go up to the RectMask, as BuildTagCard
    // does.
    SceneObject* clip = SceneElements::Centered(scene, "Clip", parent, position, size);
    clip->AddComponent<Engine::RectMask>();
    TextLabel* label =
        SceneElements::Text(scene, name, &clip->GetTransform(), {0, 0}, size, fontSize, alignment);
    label->SetWrapping(true);
    label->SetBestFit(true);
    return label;
}

// A card that opens by growing from nothing and fading in; closed, it neither shows nor takes taps
// (its group takes hits only while fully shown: a shrunk card's children keep their own size).
Engine::TweenPlayer* AddOpening(SceneObject& card)
{
    // The starting values match the first frame of the tracks below, so the card is already closed
    // before the tween has run.
    auto* group = card.AddComponent<Engine::UiGroup>();
    group->SetAlpha(0.0f);
    group->SetBlockingPointer(false);
    card.GetTransform().SetLocalScale(Vector3::Zero());
    auto* opening = card.AddComponent<Engine::TweenPlayer>();
    opening->AddTrack(
        Engine::TweenTrack::LocalScale(card.GetTransform(), Vector3::Zero(), Vector3::One(), kCardSeconds));
    // The track keeps a Ref instead of the raw pointer and tests it at each step, so a step that
    // runs after the group is gone does nothing.
    Engine::Ref<Engine::UiGroup> fade(group);
    opening->AddTrack(Engine::TweenTrack::Value(0.0f, 1.0f, kCardSeconds, [fade](float alpha) {
        if (fade)
        {
            fade->SetAlpha(alpha);
            // Halfway through, alpha is 0.5 and the card can be seen but takes no hits; they start
            // at exactly 1.
            fade->SetBlockingPointer(alpha >= 1.0f);
        }
    }));
    return opening;
}

// The close button sits inside the card's upper right corner: a light square with a cross.
Engine::Button* CloseButton(Engine::Scene& scene, Engine::Transform* card)
{
    // With anchors and pivot in the upper right corner, the button covers the span from 12 to 68
    // units (12 + 56) in from the card's top and right edges.
    SceneObject* object =
        SceneElements::Element(scene, "ButtonClose", card, {1, 1}, {1, 1}, {1, 1}, {-12, -12}, {56, 56});
    MarkerScene::SetPanelLook(*object->AddComponent<Image>(), {1.0f, 1.0f, 1.0f, 0.14f});
    // The cross fills the button and gives up pointer hits, which leaves them to the square behind
    // it.
    auto* cross = SceneElements::Element(scene, "Cross", &object->GetTransform(), {0, 0}, {1, 1},
                                         {0.5f, 0.5f}, {0, 0}, {0, 0})
                      ->AddComponent<TextLabel>();
    cross->SetText("\u00d7");
    cross->SetFontSize(44);
    cross->SetAlignment(Engine::TextAlignment::MiddleCenter);
    cross->SetColor(Engine::Color::White());
    cross->SetPointerTarget(false);
    return object->AddComponent<Engine::Button>();
}

// The memo card: the note text first in the card (the receiver fills the first text it finds).
SceneObject* BuildMemoCard(Engine::Scene& scene, Engine::Transform* parent)
{
    SceneObject* card = SceneElements::Centered(scene, "MemoCard", parent, {0, 0}, {600, 300});
    MarkerScene::SetPanelLook(*card->AddComponent<Image>(), {0.08f, 0.09f, 0.11f, 0.88f});
    // This must come before the close button, whose cross is a text label too and would otherwise
    // be the first one found. The text is centred 28 units below the middle and 220 high, so it
    // starts 68 units under the card's top edge (150 + 28 - 110), just where the close button
    // ends.
    FittedText(scene, "Text", &card->GetTransform(), {0, -28}, {500, 220}, 28,
               Engine::TextAlignment::MiddleCenter);
    CloseButton(scene, &card->GetTransform());
    AddOpening(*card);
    return card;
}

// The tag card: the photo frame (sized to the photo) above the name, price and description, which
// move up when there is no photo (TagCardLayout).
StandPointUserMenuTag* BuildTagCard(Engine::Scene& scene, Engine::Transform* parent)
{
    SceneObject* card = SceneElements::Centered(scene, "TagCard", parent, {0, 0}, {640, 660});
    MarkerScene::SetPanelLook(*card->AddComponent<Image>(), {0.08f, 0.09f, 0.11f, 0.92f});
    // The frame starts 30 units under the card's top edge and is 300 high, so it ends at the
    // middle of the 660-high card (30 + 300 = 330). The texts below are placed from that middle.
    SceneObject* frame = SceneElements::Element(scene, "PhotoFrame", &card->GetTransform(), {0.5f, 1},
                                                {0.5f, 1}, {0.5f, 1}, {0, -30}, {400, 300});
    // The group hides the frame's whole content, photo and line together, until the photo tween
    // raises its alpha.
    auto* photoGroup = frame->AddComponent<Engine::UiGroup>();
    photoGroup->SetAlpha(0.0f);
    photoGroup->SetBlockingPointer(false);
    SceneObject* photo = SceneElements::Element(scene, "ItemPhoto", &frame->GetTransform(), {0, 0}, {1, 1},
                                                {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* photoImage = photo->AddComponent<Image>();
    photoImage->SetPointerTarget(false);
    SceneObject* slider = SceneElements::Element(scene, "PhotoDownloadSlider", &frame->GetTransform(), {0, 0},
                                                 {1, 0}, {0.5f, 0}, {0, 0}, {0, 6});
    auto* sliderImage = slider->AddComponent<Image>();
    sliderImage->SetPointerTarget(false);
    sliderImage->SetColor({0.16f, 0.55f, 0.95f, 1.0f});
    sliderImage->SetType(Engine::ImageType::Filled);
    sliderImage->SetFillMethod(Engine::FillMethod::Horizontal);
    // Revealing the photo fades it in while the accent line under it runs across.
    auto* photoTween = frame->AddComponent<Engine::TweenPlayer>();
    Engine::Ref<Engine::UiGroup> fade(photoGroup);
    Engine::Ref<Image> line(sliderImage);
    // Both references are tested on their own, so losing the line does not stop the fade, nor the
    // other way round.
    photoTween->AddTrack(Engine::TweenTrack::Value(0.0f, 1.0f, 0.3f, [fade, line](float alpha) {
        if (fade)
        {
            fade->SetAlpha(alpha);
        }
        if (line)
        {
            line->SetFillAmount(alpha);
        }
    }));
    // Measured from the card's middle, the title covers 18 to 62 units down, the price 72 to 108
    // and the description 110 to 300, which leaves 30 units at the bottom.
    TextLabel* title = SceneElements::Text(scene, "Title", &card->GetTransform(), {0, -40}, {560, 44}, 30);
    TextLabel* price = SceneElements::Text(scene, "Price", &card->GetTransform(), {0, -90}, {560, 36}, 26);
    TextLabel* description = FittedText(scene, "Description", &card->GetTransform(), {0, -205}, {560, 190},
                                        22, Engine::TextAlignment::UpperCenter);
    CloseButton(scene, &card->GetTransform());
    // This opening player sits on the card, while the photo's player sits on the frame, so the two
    // run independently. The menu is handed the photo's player.
    AddOpening(*card);

    auto* menu = card->AddComponent<StandPointUserMenuTag>();
    menu->PhotoTweener = photoTween;
    menu->mRectTransParent = frame->GetComponent<RectLayout>();
    menu->ItemPhoto = photoImage;
    menu->PhotoDownloadSlider = sliderImage;
    menu->Title = title;
    menu->Price = price;
    menu->Description = description;

    auto* layout = card->AddComponent<TagCardLayout>();
    layout->mCard = card->GetComponent<RectLayout>();
    layout->mPhotoFrame = frame->GetComponent<RectLayout>();
    layout->mPhoto = photoImage;
    layout->mTitle = title->GetComponent<RectLayout>();
    layout->mPrice = price->GetComponent<RectLayout>();
    // FittedText returned the inner label, so the clip's rectangle is reached through the mask
    // above it. The layout gets both rectangles because the clip and its label are separate
    // objects of the same size.
    layout->mDescriptionClip =
        description->GetComponentInParent<Engine::RectMask>()->GetComponent<RectLayout>();
    layout->mDescription = description->GetComponent<RectLayout>();
    // Arranging comes last because it works on the references assigned above.
    layout->Arrange();
    return menu;
}

// One marker badge: the icon (which takes the taps), the label under it, the button and
// behaviour on the root, and a box collider for the headset's gaze.
SceneObject* BuildBadge(Engine::Scene& scene, Engine::Transform* parent)
{
    const float size = MarkerScene::BadgeSize;
    SceneObject* badge = SceneElements::Centered(scene, "Door", parent, {0, 0}, {size, size});
    // The button is on the root while the image is on the icon child, so a tap on the icon has to
    // reach the button through its parent.
    badge->AddComponent<Engine::Button>();
    SceneObject* icon = SceneElements::Element(scene, "Icon", &badge->GetTransform(), {0, 0}, {1, 1},
                                               {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* image = icon->AddComponent<Image>();
    // The icon's rectangle is square; a picture of another shape keeps its proportions inside it.
    image->SetPreservingAspect(true);
    // The label hangs by its top edge from the middle of the badge's bottom edge, 6 units below
    // it. At 260 units its width does not depend on the badge's size.
    SceneObject* label = SceneElements::Element(scene, "Label", &badge->GetTransform(), {0.5f, 0}, {0.5f, 0},
                                                {0.5f, 1}, {0, -6}, {260, 40});
    auto* text = label->AddComponent<TextLabel>();
    text->SetFontSize(26);
    text->SetAlignment(Engine::TextAlignment::UpperCenter);
    text->SetColor(Engine::Color::White());
    text->SetPointerTarget(false);
    // The collider is sized in the badge's own units, so it follows the scale the badge is given,
    // flat or headset.
    auto* collider = badge->AddComponent<Engine::BoxCollider>();
    collider->SetSize({size, size, 1.0f});
    auto* behaviour = badge->AddComponent<StandPointBehaviour>();
    behaviour->PointImage = image;
    behaviour->PointTitle = text;
    return badge;
}

// A headset card: its own world-space interface, scaled from layout units to the headset's
// scale. The collider the gaze rests on and the detector that closes the card when the gaze
// leaves sit on the card's root, which closing detaches from the headset's interface root (the
// next opening puts it back); the collider grows and shrinks with the content, so a closed card
// catches no gaze.
SceneObject* BuildHeadsetCard(Engine::Scene& scene, Engine::Transform* parent, bool tag)
{
    // Without a parent the card is created at the top level of the scene.
    SceneObject* root = scene.CreateObject(tag ? "VRMode - Tag" : "VRMode - Memo",
                                           parent != nullptr ? &parent->GetSceneObject() : nullptr);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetMode(Engine::CanvasMode::WorldSpace);
    // The root's rectangle has no size of its own; the card's size belongs to the content below
    // it.
    root->AddComponent<RectLayout>()->SetSizeDelta({0, 0});
    auto* opening = root->AddComponent<Engine::TweenPlayer>();
    const Vector2 size{640, tag ? 660.0f : 300.0f};
    // One layout unit becomes 0.001 world units, so a card 640 wide is 0.64 wide when open.
    const float shown = 0.001f;
    SceneObject* content = SceneElements::Centered(scene, "Content", &root->GetTransform(), {0, 0}, size);
    content->AddComponent<Image>()->SetColor({0.08f, 0.09f, 0.11f, 0.9f});
    content->GetTransform().SetLocalScale(Vector3::Zero());
    // The content grows to the small headset scale, not to one. The root keeps its own scale, so
    // anything placed directly on the root has to be sized in world units.
    opening->AddTrack(Engine::TweenTrack::LocalScale(content->GetTransform(), Vector3::Zero(),
                                                     Vector3::One() * shown, kCardSeconds));
    auto* collider = root->AddComponent<Engine::BoxCollider>();
    collider->SetSize(Vector3::Zero());
    Engine::Ref<Engine::BoxCollider> gazeTarget(collider);
    // The collider sits on the unscaled root, so its open size is worked out here: 0.64 by 0.66 by
    // 0.001 for a tag, 0.64 by 0.3 by 0.001 for a memo.
    const Vector3 full{size.x * shown, size.y * shown, shown};
    // The size follows the content's growth: halfway, at t = 0.5, a tag's collider measures 0.32
    // by 0.33. Playing the track back to 0 leaves it without size again.
    opening->AddTrack(Engine::TweenTrack::Value(0.0f, 1.0f, kCardSeconds, [gazeTarget, full](float t) {
        if (gazeTarget)
        {
            gazeTarget->SetSize(full * t);
        }
    }));
    root->AddComponent<VR::VRGazeLeaveDetecter>();
    // A memo needs nothing beyond its wrapped text, so it returns here without a tag menu.
    if (!tag)
    {
        SceneElements::Text(scene, "Text", &content->GetTransform(), {0, 0}, {560, 220}, 28)
            ->SetWrapping(true);
        return root;
    }
    SceneObject* frame = SceneElements::Element(scene, "PhotoFrame", &content->GetTransform(), {0.5f, 1},
                                                {0.5f, 1}, {0.5f, 1}, {0, -30}, {300, 225});
    auto* photo = SceneElements::Element(scene, "ItemPhoto", &frame->GetTransform(), {0, 0}, {1, 1},
                                         {0.5f, 0.5f}, {0, 0}, {0, 0})
                      ->AddComponent<Image>();
    // This menu gets neither a photo tween nor a download line: PhotoTweener and
    // PhotoDownloadSlider are left unassigned for headset cards.
    auto* menu = root->AddComponent<StandPointUserMenuTag>();
    menu->mRectTransParent = frame->GetComponent<RectLayout>();
    menu->ItemPhoto = photo;
    menu->Title = SceneElements::Text(scene, "Title", &content->GetTransform(), {0, -60}, {560, 44}, 30);
    menu->Price = SceneElements::Text(scene, "Price", &content->GetTransform(), {0, -110}, {560, 36}, 26);
    menu->Description =
        SceneElements::Text(scene, "Description", &content->GetTransform(), {0, -210}, {560, 160}, 22);
    return root;
}

// Turns an existing scene object into a marker viewer. The object must be there, while a missing
// camera is accepted and leaves CameraTrans null.
StandPointViewer* BuildViewer(Engine::Scene& scene, const char* path, StandPointMode mode,
                              const char* cameraPath, float badgeScale)
{
    SceneObject* object = scene.FindIncludingInactive(path);
    auto* canvas = object->AddComponent<Engine::Canvas>();
    canvas->SetMode(Engine::CanvasMode::WorldSpace);
    canvas->SetFacingCamera(true);
    SceneObject* cameraObject = scene.FindIncludingInactive(cameraPath);
    // The headset viewer gets no world camera on its canvas, though its camera path still supplies
    // CameraTrans below.
    if (mode != StandPointMode::InGlass && cameraObject != nullptr)
    {
        canvas->SetWorldCamera(cameraObject->GetComponent<Engine::Camera>());
    }
    auto* viewer = object->AddComponent<StandPointViewer>();
    viewer->CameraTrans = cameraObject != nullptr ? &cameraObject->GetTransform() : nullptr;
    // The viewer's own object is the parent for its badges, so they live under its world-space
    // canvas.
    viewer->DoorParent = &object->GetTransform();
    // The load goes by path, so RegisterTemplates must have run before this point.
    viewer->DoorTemplate = Engine::PackagedResources::Load<Engine::Prefab>(MarkerScene::PathBadgeTemplate,
                                                                           Engine::AssetKind::Prefab);
    viewer->CurrentMode = mode;
    viewer->DoorScale = Vector3::One() * badgeScale;
    return viewer;
}

void BuildPanController(Engine::Scene& scene)
{
    // The rig and the pivot are two separate objects for the horizontal and vertical references.
    // They are stored as found, null included, while the camera's component is fetched only if its
    // object exists.
    auto* pan = scene.CreateObject(MarkerScene::PathPanController)->AddComponent<PanoramaPanController>();
    SceneObject* rig = scene.FindIncludingInactive(ModuleScene::PathCameraRigPreview);
    SceneObject* pitch = scene.FindIncludingInactive("CameraRig/PitchPivot");
    SceneObject* camera = scene.FindIncludingInactive(ModuleScene::PathCameraPreview);
    pan->mHorizontalObj = rig;
    pan->mVerticalObj = pitch;
    pan->mCameraObj = camera != nullptr ? camera->GetComponent<Engine::Camera>() : nullptr;
}

// The sticker's renderers face the centre from two units above and below it.
void BuildSticker(Engine::Scene& scene)
{
    auto* sticker = StickerController::Instance();
    const struct
    {
        const char* path;
        float height;
        float pitch;
    } poles[] = {{"Sticker/StickerTop", 2.0f, 90.0f}, {"Sticker/StickerBottom", -2.0f, -90.0f}};
    // The sign of the height picks the field that receives the renderer: 2 goes to mStickerTop and
    // -2 to mStickerBottom. A further entry would replace one of these two.
    for (const auto& pole : poles)
    {
        SceneObject* object = scene.FindIncludingInactive(pole.path);
        object->GetTransform().SetLocalPosition({0.0f, pole.height, 0.0f});
        object->GetTransform().SetLocalEulerAngles({pole.pitch, 0.0f, 0.0f});
        auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
        (pole.height > 0 ? sticker->mStickerTop : sticker->mStickerBottom) = renderer;
    }
    sticker->mDefaultSticker = Engine::PackagedResources::Load<Engine::Sprite>(
        MarkerScene::PathDefaultSticker, Engine::AssetKind::Sprite);
    // The controller is given both camera objects, the flat preview's and the headset's.
    sticker->mCameraPreview = scene.FindIncludingInactive(ModuleScene::PathCameraPreview);
    sticker->mCameraVR = scene.FindIncludingInactive(ModuleScene::PathHead);
}

}  // namespace

void MarkerScene::RegisterTemplates()
{
    Engine::PackagedResources::RegisterPrefab(
        PathBadgeTemplate,
        [](Engine::Scene& scene, Engine::Transform* parent) { return BuildBadge(scene, parent); });
    // The path is joined from the wrapper's own folder and name constants, so a change to them
    // there moves the registration with it. The memo and tag cards share one builder, and the flag
    // picks the kind.
    Engine::PackagedResources::RegisterPrefab(
        std::string(StandPoint::StandPointEventResourcesWrapper::mDownloadFolder) +
            StandPoint::StandPointEventResourcesWrapper::mDownloadPathMemo,
        [](Engine::Scene& scene, Engine::Transform* parent) {
            return BuildHeadsetCard(scene, parent, false);
        });
    Engine::PackagedResources::RegisterPrefab(
        std::string(StandPoint::StandPointEventResourcesWrapper::mDownloadFolder) +
            StandPoint::StandPointEventResourcesWrapper::mDownloadPathTag,
        [](Engine::Scene& scene, Engine::Transform* parent) {
            return BuildHeadsetCard(scene, parent, true);
        });
}

void MarkerScene::SetPanelLook(Engine::Image& image, Engine::Color color)
{
    // The colour is set before the sprite is loaded, so if the sprite is missing the panel is
    // still a plain tinted rectangle.
    image.SetColor(color);
    std::shared_ptr<Engine::Sprite> panel =
        Engine::PackagedResources::Load<Engine::Sprite>(PathPanelSprite, Engine::AssetKind::Sprite);
    if (panel == nullptr)
    {
        return;
    }
    constexpr float kCorner = 24.0f;
    // Slicing keeps the 24-unit corners unstretched, so the same sprite serves a wide card and a
    // small close button. The border is set before the move below, which leaves panel empty.
    panel->SetBorder({kCorner, kCorner, kCorner, kCorner});
    image.SetSprite(std::move(panel));
    image.SetType(Engine::ImageType::Sliced);
}

void MarkerScene::Build(Engine::Scene& scene)
{
    RegisterTemplates();
    // The preview and editor viewers share a camera and a badge scale and differ in their mode;
    // the headset viewer follows the head and uses the larger scale.
    StandPointViewer* preview = BuildViewer(scene, PathViewerPreview, StandPointMode::VRPreview,
                                            ModuleScene::PathCameraPreview, BadgeScale);
    StandPointViewer* headset =
        BuildViewer(scene, PathViewerVR, StandPointMode::InGlass, ModuleScene::PathHead, kHeadsetBadgeScale);
    StandPointViewer* editor = BuildViewer(scene, PathViewerEditor, StandPointMode::Edit,
                                           ModuleScene::PathCameraPreview, BadgeScale);

    auto* markers = MarkerController::Instance();
    markers->mMarkerViewerPreview = preview;
    markers->mMarkerViewerVR = headset;
    markers->mMarkerViewerEditor = editor;

    SceneObject* previewRoot = scene.FindIncludingInactive(ModuleScene::PathPreview);
    // Both flat cards hang under the preview root, so they are shown and hidden along with it.
    SceneObject* memo = BuildMemoCard(scene, &previewRoot->GetTransform());
    StandPointUserMenuTag* tag = BuildTagCard(scene, &previewRoot->GetTransform());

    // The event controller gets the preview and headset viewers but not the editor's. For the
    // cards it takes the memo's transform and, for the tag, the menu component itself.
    auto* events = StandPointEventController::Instance();
    events->ViewerVRPreview = preview;
    events->ViewerInGlass = headset;
    events->CurvedUIRoot =
        &scene.FindIncludingInactive("CardboardRoot/CameraRigCurved/CurvedUI")->GetTransform();
    events->OverlayUINote = &memo->GetTransform();
    events->OverlayUITag = tag;

    BuildPanController(scene);
    BuildSticker(scene);
}

}  // namespace Quorvane::Module
