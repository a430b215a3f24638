/*
 * Builds the marker editor's interface under the canvas and connects it to the editor component.
 * Build registers the cell template, stretches a root over the canvas, builds the selector panel
 * and passes the selector to BuildEditor, which creates the buttons and hints and fills in the
 * editor's references. The order matters: the list's pool refers to the template by path, and
 * BuildEditor finds the panorama list by path to hang a grid under it. The viewer and the camera
 * are looked up in the scene rather than created.
 */
#include "module/scene/EditorScene.h"

#include <string>

#include "engine/runtime/PackagedResources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EndlessList.h"
#include "engine/ui/GridArrangement.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "module/editor/MarkerEditor.h"
#include "module/editor/MarkerEditorPanoramaSelector.h"
#include "module/editor/MarkerEditorSaveButtonStatus.h"
#include "module/editor/MarkerEditorThumbnailBehaviour.h"
#include "module/resources/CellPoolManager.h"
#include "module/scene/MarkerScene.h"
#include "module/scene/ModuleScene.h"
#include "module/scene/SceneElements.h"
#include "module/standpoint/StandPointViewer.h"

namespace Quorvane::Module {

using Engine::Button;
using Engine::Image;
using Engine::RectLayout;
using Engine::SceneObject;
using Engine::Vector2;
using StandPoint::MarkerEditor;
using StandPoint::MarkerEditorPanoramaSelector;

namespace {

// A text that never takes taps; hidden until a screen shows it.
SceneObject* Hint(Engine::Scene& scene, const char* name, SceneObject* parent, Vector2 anchor,
                  Vector2 position, Vector2 size)
{
    // One point serves as both anchors and the pivot, so position is an offset from that point of
    // the parent and size is the full size.
    SceneObject* object = SceneElements::Element(scene, name, parent, anchor, anchor, anchor, position, size);
    auto* label = object->AddComponent<Engine::TextLabel>();
    label->SetAlignment(Engine::TextAlignment::MiddleCenter);
    label->SetFontSize(26);
    label->SetColor(Engine::Color::White());
    label->SetPointerTarget(false);
    object->SetActive(false);
    return object;
}

// The image, button and behaviour share the cell's own object, and the behaviour receives
// references to the parts. The cell's rectangle gets no size here.
SceneObject* BuildThumbnailCell(Engine::Scene& scene, Engine::Transform* parent)
{
    SceneObject* cell = scene.CreateObject("EditorPanoramaCell", parent);
    cell->AddComponent<RectLayout>();
    auto* thumbnail = cell->AddComponent<Image>();
    auto* button = cell->AddComponent<Button>();
    // The title's anchors span the cell's bottom edge: a width offset of 0 makes it as wide as the
    // cell, and it is 48 units high.
    SceneObject* title =
        SceneElements::Element(scene, "Title", cell, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 48});
    auto* label = title->AddComponent<Engine::TextLabel>();
    label->SetAlignment(Engine::TextAlignment::MiddleCenter);
    label->SetFontSize(24);
    label->SetColor(Engine::Color::White());
    label->SetPointerTarget(false);
    // The mask and the wireframe cover the whole cell, so both give up pointer hits; otherwise
    // they could take taps meant for the cell's button.
    SceneObject* mask = SceneElements::Stretch(scene, "CurrentMask", cell);
    auto* maskImage = mask->AddComponent<Image>();
    maskImage->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    maskImage->SetPointerTarget(false);
    SceneObject* wireframe = SceneElements::Stretch(scene, "NextPanoramaWireframe", cell);
    auto* frame = wireframe->AddComponent<Image>();
    frame->SetColor({0.16f, 0.55f, 0.95f, 0.35f});
    frame->SetPointerTarget(false);
    // Both overlays start hidden. The behaviour holds their objects rather than their images, so
    // they are switched as whole objects.
    mask->SetActive(false);
    wireframe->SetActive(false);

    auto* behaviour = cell->AddComponent<MarkerEditorThumbnailBehaviour>();
    behaviour->mThumbnail = thumbnail;
    behaviour->mButton = button;
    behaviour->mTitle = label;
    behaviour->mCurrentMask = mask;
    behaviour->mNextPanoramaWireframe = wireframe;
    return cell;
}

MarkerEditorPanoramaSelector* BuildSelector(Engine::Scene& scene, SceneObject* root)
{
    // The panel's 300 units hold the icon row, 100 high at the top, and the list, 180 high and 10
    // above the bottom. That leaves 10 units between them (300 - 100 - 180 - 10).
    SceneObject* panel =
        SceneElements::Element(scene, "PanoramaSelector", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300});
    panel->AddComponent<Image>()->SetColor({0.08f, 0.10f, 0.14f, 0.85f});
    auto* selector = panel->AddComponent<MarkerEditorPanoramaSelector>();

    SceneObject* icons =
        SceneElements::Element(scene, "IconSelector", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    // The icon's value is both the index into the two arrays and the end of the button's name, so
    // these must stay in step.
    for (int value = 0; value < MarkerEditorPanoramaSelector::IconCount; ++value)
    {
        // Steps of 110 leave 20 units between buttons 90 wide: value 0 sits at 30, value 5 at 580.
        Button* button =
            SceneElements::ImageButton(scene, EditorScene::IconButtonPrefix + std::to_string(value), icons,
                                       {0, 0.5f}, {30.0f + value * 110.0f, 0}, {90, 90});
        SceneObject* highlight = SceneElements::Stretch(scene, "Selected", &button->GetSceneObject());
        auto* ring = highlight->AddComponent<Image>();
        ring->SetColor({0.16f, 0.55f, 0.95f, 0.6f});
        ring->SetPointerTarget(false);
        highlight->SetActive(false);
        selector->mButtonMarkers[value] = button;
        selector->mButtonSelectedIcons[value] = highlight;
    }
    // The object named ButtonDelete fills the selector's mButtonCancel; both names mean the same
    // button.
    selector->mButtonCancel =
        SceneElements::ImageButton(scene, "ButtonDelete", icons, {1, 0.5f}, {-30, 0}, {90, 90});
    selector->mMarkerIconSelector = icons;

    SceneObject* viewport =
        SceneElements::Element(scene, "PanoramaList", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 180});
    // Alpha 0 keeps this image unseen, yet unlike the highlights it is left as a pointer target.
    viewport->AddComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto* scroll = viewport->AddComponent<Engine::ScrollView>();
    // The content takes its height from the viewport through its anchors and starts with zero
    // width at the left edge.
    SceneObject* content =
        SceneElements::Element(scene, "Content", viewport, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    scroll->SetContent(content->GetComponent<RectLayout>());
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    auto* list = viewport->AddComponent<Engine::EndlessList>();
    list->SetScrollView(scroll, false);
    // A cell and its gap take 340 units (320 + 20), so cell 3 starts 1020 units after cell 0.
    list->SetCellExtent(EditorScene::CellWidth);
    list->SetSpacing(EditorScene::CellSpacing);
    // The pool is given a path, not a prefab, so this must stay the path that RegisterTemplates
    // uses.
    CellPoolManager::Connect(*list, EditorScene::PathThumbnailTemplate, EditorScene::CellPoolSize);
    selector->mPanoramaScrollView = list;
    // From here on, a path lookup inside the panel has to include inactive objects.
    panel->SetActive(false);
    return selector;
}

void BuildEditor(Engine::Scene& scene, SceneObject* root, MarkerEditorPanoramaSelector* selector)
{
    const Vector2 size{200, 90};
    Button* add = SceneElements::ImageButton(scene, "ButtonAdd", root, {0.5f, 1}, {-220, -40}, size);
    // Save and Done occupy the same place and size, so they overlap if both are shown at once.
    Button* save = SceneElements::ImageButton(scene, "ButtonSave", root, {1, 1}, {-30, -40}, size);
    Button* done = SceneElements::ImageButton(scene, "ButtonDone", root, {1, 1}, {-30, -40}, size);
    Button* close = SceneElements::ImageButton(scene, "ButtonClose", root, {0, 1}, {30, -40}, size);
    Button* background =
        SceneElements::ImageButton(scene, "ButtonBackground", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    SceneObject* angleHint = Hint(scene, "AngleHint", root, {0.5f, 0.5f}, {0, 200}, {700, 80});
    SceneObject* wireframe = SceneElements::Element(scene, "AngleWireframe", root, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                    {0.5f, 0.5f}, {0, 0}, {420, 240});
    auto* frame = wireframe->AddComponent<Image>();
    frame->SetColor({1.0f, 1.0f, 1.0f, 0.25f});
    frame->SetPointerTarget(false);
    wireframe->SetActive(false);
    SceneObject* nextAngle = Hint(scene, "ChooseNextViewAngleHint", root, {0.5f, 0.5f}, {0, -200}, {700, 80});
    // The selector panel is 300 high, so 310 puts this hint 10 units above it.
    SceneObject* selectNext = Hint(scene, "SelectNextPanoramaHint", root, {0.5f, 0}, {0, 310}, {700, 50});

    // The status component lives on the save button's own object and takes the image found there,
    // so its two colours apply to the button itself.
    SceneObject* statusHolder = &save->GetSceneObject();
    auto* status = statusHolder->AddComponent<StandPoint::MarkerEditorSaveButtonStatus>();
    status->mButton = save;
    status->mImage = statusHolder->GetComponent<Image>();
    status->mColorActive = {0.16f, 0.55f, 0.95f, 1.0f};
    status->mColorInactive = {0.45f, 0.45f, 0.45f, 1.0f};

    // The editor's first enable enters Idle, which reads these references, so it wakes after them.
    SceneObject* holder = scene.CreateObject(EditorScene::PathEditor);
    holder->SetActive(false);
    auto* editor = holder->AddComponent<MarkerEditor>();
    editor->mButtonAdd = add;
    editor->mButtonSave = save;
    editor->mButtonDone = done;
    editor->mButtonClose = close;
    editor->mButtonBackground = background;
    editor->mAngleHint = angleHint;
    editor->mAngleWireframe = wireframe;
    editor->mChooseNextViewAngleHint = nextAngle;
    editor->mSelectNextPanoramaHint = selectNext;
    // The grid object hangs under the panorama list, whose panel BuildSelector has already hidden;
    // a lookup of active objects alone would miss it.
    SceneObject* grid =
        scene.CreateObject("CellSize", scene.FindIncludingInactive(EditorScene::PathPanoramaList));
    editor->mScrollViewGrid = grid->AddComponent<Engine::GridArrangement>();
    editor->mSaveButtonStatusChecker = status;
    editor->mPanoramaSelector = selector;
    // If the viewer or the camera is absent, the editor's reference becomes null and the build
    // goes on.
    SceneObject* viewer = scene.FindIncludingInactive(MarkerScene::PathViewerEditor);
    editor->mViewer = viewer != nullptr ? viewer->GetComponent<StandPoint::StandPointViewer>() : nullptr;
    SceneObject* camera = scene.FindIncludingInactive(ModuleScene::PathCameraPreview);
    editor->mCameraTrans = camera != nullptr ? &camera->GetTransform() : nullptr;
    // The pitch object is taken to be the camera's direct parent, so putting another object
    // between them would change what mCameraPitchTrans points to.
    SceneObject* pitch = camera != nullptr && camera->GetTransform().GetParent() != nullptr
                             ? &camera->GetTransform().GetParent()->GetSceneObject()
                             : nullptr;
    editor->mCameraPitchTrans = pitch != nullptr ? &pitch->GetTransform() : nullptr;
    holder->SetActive(true);
}

}  // namespace

void EditorScene::RegisterTemplates()
{
    // The builder captures nothing and receives its scene and parent with each call, so the
    // registration is not tied to one scene.
    Engine::PackagedResources::RegisterPrefab(
        PathThumbnailTemplate,
        [](Engine::Scene& scene, Engine::Transform* parent) { return BuildThumbnailCell(scene, parent); });
}

void EditorScene::Build(Engine::Scene& scene)
{
    RegisterTemplates();
    SceneObject* canvas = scene.FindIncludingInactive("Canvas");
    SceneObject* root = SceneElements::Stretch(scene, "Editor", canvas);
    MarkerEditorPanoramaSelector* selector = BuildSelector(scene, root);
    BuildEditor(scene, root, selector);
}

}  // namespace Quorvane::Module
