// Headset steps:
//   {"head": {"x": pitch, "y": yaw, "z": roll}}  the head pose in degrees, from the next frame on
//                                                (no frame runs; missing axes are 0).
// and the headset's part of {"dump": "view"} (DescribeHeadset): the flat camera's turn, the
// headset device and whether it renders, the head pose, the gaze target and how long the gaze has
// rested on it, and the curved menu's page, menu state, page start, categories and visible items.

#include "host/player/steps/VRSteps.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/xr/XRSettings.h"
#include "module/scene/ModuleScene.h"
#include "module/vr/VRCurveUIController.h"
#include "module/vr/VREyeRaycaster.h"
#include "module/vr/VRGazeEvent.h"

namespace Quorvane::Host {

namespace {

using Module::VR::VRCurveUIController;

nlohmann::ordered_json Vector(Engine::Vector3 value)
{
    return {{"x", value.x}, {"y", value.y}, {"z", value.z}};
}

// The switch has no default, so that a compiler can warn when a new page is not named here. The
// empty text at the end covers a value outside the listed pages.
const char* PageName(VRCurveUIController::PageState page)
{
    switch (page)
    {
        case VRCurveUIController::PageState::None:
            return "None";
        case VRCurveUIController::PageState::SelectBuilding:
            return "SelectBuilding";
        case VRCurveUIController::PageState::SelectPanorama:
            return "SelectPanorama";
    }
    return "";
}

// Names of the active cells and page buttons of a loader, in layout order, with the panorama
// buttons of group cells after their cell's name.
nlohmann::ordered_json VisibleItems(Engine::SceneObject* loader)
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // No loader and a hidden loader both give an empty list, so the reader of the dump sees an
    // array in either case.
    if (loader == nullptr || !loader->IsActiveInHierarchy())
    {
        return items;
    }
    for (Engine::Transform* child : loader->GetTransform().GetChildren())
    {
        Engine::SceneObject& cell = child->GetSceneObject();
        if (!cell.IsActiveInHierarchy())
        {
            continue;
        }
        nlohmann::ordered_json item = {{"name", cell.GetName()}};
        // A child named RoomList is what marks a group cell; other cells get no "panoramas" field
        // at all. Unlike the cells, the buttons are listed without testing whether they are
        // active.
        if (Engine::Transform* room = child->Find("RoomList"))
        {
            nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
            for (Engine::Transform* button : room->GetChildren())
            {
                buttons.push_back(button->GetSceneObject().GetName());
            }
            item["panoramas"] = std::move(buttons);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Writes the "menu" field: null when the scene has no menu controller, otherwise an object with
// all five entries, even when the menu is closed.
void DescribeMenu(const StepContext& context, nlohmann::ordered_json& fields)
{
    auto* menu = context.player.GetScene().FindComponent<VRCurveUIController>(true);
    if (menu == nullptr)
    {
        fields["menu"] = nullptr;
        return;
    }
    const bool buildings = menu->GetPageState() == VRCurveUIController::PageState::SelectBuilding;
    // Any page other than SelectBuilding, None included, takes the panorama loader. The casts give
    // both branches one common pointer type, and the result may be null.
    Module::VR::VRLoaderBaseController* shown =
        buildings ? static_cast<Module::VR::VRLoaderBaseController*>(menu->mBuildingLoader.Get())
                  : static_cast<Module::VR::VRLoaderBaseController*>(menu->mPanoramaLoader.Get());
    nlohmann::ordered_json categories = nlohmann::ordered_json::array();
    // The categories come from the panorama loader whichever page is shown. Without a loader or a
    // list, the array stays empty.
    if (auto* panoramas = menu->mPanoramaLoader.Get();
        panoramas != nullptr && panoramas->GetCatagorys() != nullptr)
    {
        for (const std::string& category : *panoramas->GetCatagorys())
        {
            categories.push_back(category);
        }
    }
    const bool open = menu->GetMenuState() == VRCurveUIController::MenuState::On;
    // The page start is reported for a closed menu too, but the items are listed only while it is
    // open.
    fields["menu"] = {
        {"page", PageName(menu->GetPageState())},
        {"open", open},
        {"start", shown != nullptr ? shown->GetRecordStartIndex() : 0},
        {"categories", std::move(categories)},
        {"items",
         open && shown != nullptr ? VisibleItems(&shown->GetSceneObject()) : nlohmann::ordered_json::array()},
    };
}

}  // namespace

// Adds its fields to the caller's record in the order written here, which ordered_json keeps.
// Without the camera rig the "camera" field is left out, whereas the gaze fields are present in
// every case.
void DescribeHeadset(const StepContext& context, nlohmann::ordered_json& fields)
{
    Engine::Scene& scene = context.player.GetScene();
    if (Engine::SceneObject* rig = scene.FindIncludingInactive(Module::ModuleScene::PathCameraPreview))
    {
        fields["camera"] = Vector(rig->GetTransform().GetEulerAngles());
    }
    fields["device"] = Engine::XRSettings::LoadedDeviceName();
    fields["xrEnabled"] = Engine::XRSettings::IsEnabled();
    fields["xrRendering"] = Engine::XRSettings::IsRendering();
    fields["head"] = Vector(Engine::XRSettings::GetHeadPose());
    // These defaults stand unless a target is found below, so a missing raycaster and a gaze at
    // nothing look the same in the dump.
    fields["gazeTarget"] = nullptr;
    fields["gazeTimer"] = 0.0;
    if (auto* ray = scene.FindComponent<Module::VR::VREyeRaycaster>())
    {
        if (Engine::SceneObject* target = ray->mLastHitItem.Get())
        {
            fields["gazeTarget"] = target->GetName();
            auto* gaze = target->GetComponent<Module::VR::VRGazeEvent>();
            // The start time is used only in the Enter state; in other states the timer stays 0. A
            // gaze that started at 12.0 and is dumped at 12.5 gives 0.5.
            if (gaze != nullptr && gaze->GetGazeState() == Module::VR::VRGazeEvent::State::Enter)
            {
                fields["gazeTimer"] = Engine::Time::Now() - gaze->GetGazeTriggerStartTime();
            }
        }
    }
    DescribeMenu(context, fields);
}

void RegisterVRSteps(StepRegistry& registry)
{
    registry.Register(
        "head", {[](const nlohmann::json& step, const StepContext&) -> std::string {
                     const nlohmann::json& value = step["head"];
                     if (!value.is_object())
                     {
                         return "\"head\" must be an object with numbers \"x\", \"y\" and \"z\" (degrees)";
                     }
                     // Unknown keys are refused, so a misspelt axis is an error and does not
                     // silently become 0. An empty object passes and sets the pose to zero on all
                     // axes.
                     for (const auto& [axis, angle] : value.items())
                     {
                         if ((axis != "x" && axis != "y" && axis != "z") || !angle.is_number())
                         {
                             return "\"head\" takes only the numbers \"x\", \"y\" and \"z\" (degrees)";
                         }
                     }
                     return {};
                 },
                 [](const nlohmann::json& step, StepContext&) {
                     const nlohmann::json& value = step["head"];
                     // The whole pose is replaced: an axis left out becomes 0 and does not keep
                     // its earlier angle. After {"x": 10}, the step {"y": 90} gives (0, 90, 0).
                     Engine::XRSettings::SetHeadPose(
                         {value.value("x", 0.0f), value.value("y", 0.0f), value.value("z", 0.0f)});
                 }});
}

}  // namespace Quorvane::Host
