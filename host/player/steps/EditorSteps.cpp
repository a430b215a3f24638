// The marker editor from a script:
//   {"drag": {"marker": "<marker id>", "to": {"x": X, "y": Y}, "frames": N}}  a finger put on
//       the marker's badge (of the badge container filled last), moved to the point in N frames
//       (default 10) and lifted: how a user drags a hotspot in the editor. "from" (a point) may
//       stand in for "marker".
//   {"dump": "view"}  the panorama on screen, which screens are shown and, while the editor is
//       open, its state, the sizes of its four maps, the return stack and the edited marker.
// Screen points are pixels from the lower left corner.

#include <optional>

#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "host/player/StepRegistry.h"
#include "host/player/steps/DumpSteps.h"
#include "module/core/MainController.h"
#include "module/editor/MarkerEditor.h"
#include "module/scene/EditorScene.h"
#include "module/scene/ModuleScene.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointViewer.h"

namespace Quorvane::Host {

namespace {

using Engine::TouchPhase;
using Engine::Vector2;
using Module::StandPoint::MarkerEditor;

bool IsPoint(const nlohmann::json& value)
{
    return value.is_object() && value.contains("x") && value.contains("y") && value["x"].is_number() &&
           value["y"].is_number();
}

void WriteError(StepContext& context, const std::string& text)
{
    nlohmann::ordered_json record;
    record["error"] = text;
    context.output.WriteRecord(Engine::Time::FrameCount(), Engine::Time::Now(), record);
}

void Feed(Vector2 position, Vector2 delta, TouchPhase phase)
{
    Engine::InputFrame frame;
    frame.touches.push_back({0, position, delta, phase});
    Engine::Input::Feed(frame);
}

// The centre of the marker's badge on screen, when it is shown.
std::optional<Vector2> BadgePoint(const std::string& id)
{
    if (!MarkerController::HasInstance())
    {
        return std::nullopt;
    }
    Module::StandPoint::StandPointViewer* viewer = MarkerController::Instance()->GetCurrentViewer();
    if (viewer == nullptr || !viewer->Markers() || viewer->Markers()->count(id) == 0)
    {
        return std::nullopt;
    }
    const auto& badge = viewer->Markers()->at(id);
    if (!badge || !badge->GetSceneObject().IsActiveInHierarchy())
    {
        return std::nullopt;
    }
    std::optional<Engine::Rect> rect = Engine::Canvas::GetScreenRect(badge->GetSceneObject());
    if (!rect)
    {
        return std::nullopt;
    }
    return rect->Center();
}

std::string CheckDrag(const nlohmann::json& step, const StepContext& /*context*/)
{
    const nlohmann::json& drag = step["drag"];
    if (!drag.is_object() || !drag.contains("to") || !IsPoint(drag["to"]))
    {
        return "\"drag\" needs a point \"to\" with numbers \"x\" and \"y\"";
    }
    const bool hasMarker = drag.contains("marker") && drag["marker"].is_string();
    const bool hasFrom = drag.contains("from") && IsPoint(drag["from"]);
    if (hasMarker == hasFrom)
    {
        return "\"drag\" needs either a \"marker\" id or a point \"from\"";
    }
    if (drag.contains("frames") && (!drag["frames"].is_number_integer() || drag["frames"].get<int>() < 1))
    {
        return "the \"frames\" of a drag must be a whole number of at least 1";
    }
    return {};
}

void RunDrag(const nlohmann::json& step, StepContext& context)
{
    const nlohmann::json& drag = step["drag"];
    std::optional<Vector2> from;
    if (drag.contains("marker"))
    {
        from = BadgePoint(drag["marker"].get<std::string>());
        if (!from)
        {
            WriteError(context, "drag: marker \"" + drag["marker"].get<std::string>() + "\" is not shown");
            return;
        }
    }
    else
    {
        from = Vector2{drag["from"]["x"].get<float>(), drag["from"]["y"].get<float>()};
    }
    const Vector2 to{drag["to"]["x"].get<float>(), drag["to"]["y"].get<float>()};
    const int frames = drag.value("frames", 10);
    Feed(*from, Vector2::Zero(), TouchPhase::Began);
    context.player.Step();
    Vector2 last = *from;
    for (int i = 1; i <= frames; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        const Vector2 point = *from + (to - *from) * t;
        Feed(point, point - last, TouchPhase::Moved);
        context.player.Step();
        last = point;
    }
    Feed(to, Vector2::Zero(), TouchPhase::Ended);
    context.player.Step();
}

bool Shown(StepContext& context, const char* path) { return context.player.GetScene().Find(path) != nullptr; }

void DumpView(StepContext& context)
{
    nlohmann::ordered_json record;
    record["dump"] = "view";
    record["panorama"] =
        MainController::Instance()->CurrentPanoramaUID();
    record["preview"] = Shown(context, Module::ModuleScene::PathPreview);
    record["superView"] = Shown(context, Module::ModuleScene::PathSuperView);
    if (MarkerEditor::Instance()->CurrentState() != MarkerEditor::State::Idle)
    {
        record["editor"] = MarkerEditor::Instance()->DescribeState();
    }
    context.output.WriteRecord(Engine::Time::FrameCount(), Engine::Time::Now(), record);
}

}  // namespace

void RegisterEditorSteps(StepRegistry& registry)
{
    registry.Register("drag", {CheckDrag, RunDrag});
    AddDumpHandler("view", DumpView);
}

}  // namespace Quorvane::Host
