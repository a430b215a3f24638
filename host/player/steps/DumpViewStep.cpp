// {"dump": "view"}: one line with what the user sees of the tour: the mode of the shown badge
// container, the panorama on screen, both camera rigs' turn, the pan pivots, the preview camera's
// field of view, the badges with their screen points, the card that is open and the editor.

#include <optional>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "host/player/steps/DumpSteps.h"
#include "host/player/steps/EditorSteps.h"
#include "host/player/steps/VRSteps.h"
#include "module/core/MainController.h"
#include "module/panorama/PanoramaPanController.h"
#include "module/scene/ModuleScene.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointEventController.h"
#include "module/standpoint/StandPointEventResourcesWrapper.h"
#include "module/standpoint/StandPointUserMenuTag.h"
#include "module/standpoint/StandPointViewer.h"

namespace Quorvane::Host {

namespace {

using Module::StandPoint::StandPointMode;
using nlohmann::ordered_json;

// Only called with the mode of a viewer that exists; DescribeView prints null itself when there is
// none. A value outside the enumerators gives an empty string.
const char* ModeName(StandPointMode mode)
{
    switch (mode)
    {
        case StandPointMode::Edit:
            return "Edit";
        case StandPointMode::VRPreview:
            return "VRPreview";
        case StandPointMode::InGlass:
            return "InGlass";
    }
    return "";
}

ordered_json Angles(Engine::Vector3 angles) { return ordered_json::array({angles.x, angles.y, angles.z}); }

// An object missing at the path gives null, which keeps it apart from a rig that is present but
// not turned, printed as zeros.
ordered_json LocalAngles(Engine::Scene& scene, const char* path)
{
    Engine::SceneObject* object = scene.FindIncludingInactive(path);
    return object != nullptr ? Angles(object->GetTransform().GetLocalEulerAngles()) : ordered_json(nullptr);
}

// The container filled last while it holds badges; none once the tour is left.
Module::StandPoint::StandPointViewer* ShownViewer(Engine::Scene& scene)
{
    // Three cases end in null: no marker controller, no current viewer, and a viewer without a
    // marker map. Callers need only one null check.
    auto* markers = scene.FindComponent<MarkerController>(true);
    Module::StandPoint::StandPointViewer* viewer = markers != nullptr ? markers->GetCurrentViewer() : nullptr;
    return viewer != nullptr && viewer->Markers() ? viewer : nullptr;
}

// Gives the centre of the badge's screen rectangle in pixels, or null when there is no rectangle
// or the centre lies outside the screen. A badge that is partly visible but has its centre past
// the edge therefore counts as off screen.
ordered_json ScreenPoint(const Engine::SceneObject& badge)
{
    std::optional<Engine::Rect> rect = Engine::Canvas::GetScreenRect(badge);
    if (!rect)
    {
        return nullptr;
    }
    Engine::Vector2 centre = rect->Center();
    // The lower bounds are inclusive and the upper ones exclusive: on a screen 1920 wide, x = 0
    // and x = 1919.5 are inside and x = 1920 is outside. The tap gesture uses the same bounds, so
    // a badge printed with a point here is not refused there as off screen.
    bool onScreen = centre.x >= 0.0f && centre.y >= 0.0f &&
                    centre.x < static_cast<float>(Engine::Screen::GetWidth()) &&
                    centre.y < static_cast<float>(Engine::Screen::GetHeight());
    return onScreen ? ordered_json::array({centre.x, centre.y}) : ordered_json(nullptr);
}

ordered_json Badges(const Module::StandPoint::StandPointViewer* viewer)
{
    ordered_json badges = ordered_json::array();
    // No viewer prints as an empty array, not null, so a reader can always iterate over "badges".
    if (viewer == nullptr)
    {
        return badges;
    }
    for (const auto& [id, reference] : *viewer->Markers())
    {
        Module::StandPoint::StandPointBehaviour* badge = reference.Get();
        // An entry whose reference no longer yields a badge is left out, so the array can be
        // shorter than the marker map.
        if (badge == nullptr)
        {
            continue;
        }
        const auto& record = badge->CurrentData();
        Engine::TextLabel* label = badge->PointTitle.Get();
        // The text counts only while the label is active in the hierarchy. A hidden label and a
        // shown one without text both print "".
        bool labelShown = label != nullptr && label->GetSceneObject().IsActiveInHierarchy();
        // Each inner pair starts with a string, so nlohmann builds an object from the list, and
        // push_back appends it as one element.
        badges.push_back({{"id", id},
                          {"type", record != nullptr ? record->Type().value_or("") : ""},
                          {"label", labelShown ? label->GetText() : ""},
                          {"screen", ScreenPoint(badge->GetSceneObject())},
                          {"active", badge->GetSceneObject().IsActiveInHierarchy()}});
    }
    return badges;
}

// A card counts as open from the moment its opening starts until its closing has ended.
bool IsOpen(const Engine::SceneObject* card)
{
    // A card that is missing, inactive or without a tween player counts as closed. Otherwise the
    // tween's factor decides: at 0 the card is closed, while 0.2 counts as open whether it is on
    // its way in or out.
    if (card == nullptr || !card->IsActiveInHierarchy())
    {
        return false;
    }
    const auto* opening = card->GetComponent<Engine::TweenPlayer>();
    return opening != nullptr && opening->GetFactor() > 0.0f;
}

std::string FirstText(const Engine::SceneObject& card)
{
    const auto* text = card.GetComponentInChildren<Engine::TextLabel>();
    return text != nullptr ? text->GetText() : "";
}

ordered_json Card(const char* kind, const std::string& title) { return {{"kind", kind}, {"title", title}}; }

// The open card of the mode: the tag card's item name, or the memo card's note.
ordered_json OpenCard(Engine::Scene& scene, std::optional<StandPointMode> mode)
{
    // The overlay cards are the starting choice, and the headset mode swaps in its own pair. The
    // two cards are then tested in turn, and null means that neither is open.
    auto* events = scene.FindComponent<StandPointEventController>(true);
    if (events == nullptr)
    {
        return nullptr;
    }
    Module::StandPoint::StandPointUserMenuTag* tag = events->OverlayUITag.Get();
    Engine::Transform* memo = events->OverlayUINote.Get();
    // An empty mode compares unequal to InGlass, so without a shown viewer the overlay cards are
    // the ones examined.
    if (mode == StandPointMode::InGlass)
    {
        // Both pointers are replaced even when the resources are missing. They become null then,
        // so an overlay card is not reported for the headset mode.
        const auto& resources = events->GetResources();
        tag = resources != nullptr ? resources->VRModeUITag() : nullptr;
        memo = resources != nullptr ? resources->VRModeUINote() : nullptr;
    }
    // The tag card is tested first, so it is the one reported should both be open.
    if (tag != nullptr && IsOpen(&tag->GetSceneObject()))
    {
        return Card("tag", tag->Title ? tag->Title->GetText() : "");
    }
    if (memo != nullptr && IsOpen(&memo->GetSceneObject()))
    {
        return Card("memo", FirstText(memo->GetSceneObject()));
    }
    return nullptr;
}

// Looks up the viewer once and uses it for both the mode and the badges, so the two describe the
// same container. Each other part is looked up on its own and falls back to null or an empty
// string, so one absent component does not stop the rest of the record.
ordered_json DescribeView(Engine::Scene& scene)
{
    ordered_json view;
    Module::StandPoint::StandPointViewer* viewer = ShownViewer(scene);
    std::optional<StandPointMode> mode;
    if (viewer != nullptr)
    {
        mode = viewer->CurrentMode;
    }
    // Both branches are wrapped in ordered_json on purpose: a bare nullptr beside the const char*
    // would turn into a null string pointer instead of a JSON null.
    view["mode"] = mode ? ordered_json(ModeName(*mode)) : ordered_json(nullptr);
    auto* controller = scene.FindComponent<MainController>(true);
    view["panorama"] = controller != nullptr ? controller->CurrentPanoramaUID() : "";
    // Both rigs are looked up with inactive objects included, so the one not in use is reported
    // too.
    view["rigs"] = {{"preview", LocalAngles(scene, Module::ModuleScene::PathCameraRigPreview)},
                    {"headset", LocalAngles(scene, Module::ModuleScene::PathCameraRigCurved)}};
    auto* pan = scene.FindComponent<PanoramaPanController>(true);
    Engine::SceneObject* yaw = pan != nullptr ? pan->mHorizontalObj.Get() : nullptr;
    Engine::SceneObject* pitch = pan != nullptr ? pan->mVerticalObj.Get() : nullptr;
    // The turn is split over two objects: yaw is the y angle of the horizontal one, pitch the x
    // angle of the vertical one. Each is null on its own when its object is missing.
    view["pan"] = {{"yaw", yaw != nullptr ? ordered_json(yaw->GetTransform().GetLocalEulerAngles().y)
                                          : ordered_json(nullptr)},
                   {"pitch", pitch != nullptr ? ordered_json(pitch->GetTransform().GetLocalEulerAngles().x)
                                              : ordered_json(nullptr)}};
    Engine::SceneObject* cameraObject = scene.FindIncludingInactive(Module::ModuleScene::PathCameraPreview);
    auto* camera = cameraObject != nullptr ? cameraObject->GetComponent<Engine::Camera>() : nullptr;
    view["fieldOfView"] = camera != nullptr ? ordered_json(camera->GetFieldOfView()) : ordered_json(nullptr);
    view["badges"] = Badges(viewer);
    view["card"] = OpenCard(scene, mode);
    view["editor"] = DescribeEditor();
    return view;
}

}  // namespace

// Adds the "view" value to the dump table; the step itself comes from RegisterDumpSteps, so the
// registry is not needed here.
void RegisterDumpViewStep(StepRegistry& /*registry*/)
{
    AddDumpHandler("view", [](StepContext& context) {
        ordered_json record;
        record["view"] = DescribeView(context.player.GetScene());
        // Runs after the member has been filled. In the other order, the assignment above would
        // replace the whole "view" member.
        DescribeHeadset(context, record["view"]);
        context.output.WriteRecord(Engine::Time::FrameCount(), Engine::Time::Now(), record);
    });
}

}  // namespace Quorvane::Host
