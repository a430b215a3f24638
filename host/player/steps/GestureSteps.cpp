// Gestures as a person makes them on the tour, one frame per finger sample:
//   {"tap": {"marker": "<objectId>"}}  a tap (finger down one frame, up the next) on the centre
//                          of that marker's badge in the shown badge container, through the event
//                          router; a badge that is missing, hidden or off screen is an error line;
//   {"drag": {"from": [x, y], "to": [x, y], "frames": N}}  one finger pressed at `from` (one
//                          frame), moved in N equal steps (one a frame), released at `to`;
//   {"pinch": {"center": [x, y], "from": D0, "to": D1, "frames": N}}  two fingers level about
//                          `center`, pressed D0 pixels apart, their distance going to D1 in N equal
//                          steps, then both released.
// Screen points are pixels from the lower left corner.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "host/player/StepRegistry.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointViewer.h"

namespace Quorvane::Host {

namespace {

using Engine::TouchPhase;
using Engine::Vector2;

// One finger's sample for one frame. The delta is the movement since the previous frame's sample,
// so it is zero when the finger goes down and when it lifts.
struct Finger
{
    Vector2 position;
    Vector2 delta;
    TouchPhase phase;
};

// One frame with these fingers (entry n is finger n).
void StepFingers(StepContext& context, const std::vector<Finger>& fingers)
{
    Engine::InputFrame frame;
    // The touch id is the finger's index in the list. Callers must keep a finger at the same index
    // from Began to Ended, or its samples would be taken for those of another finger.
    int id = 0;
    for (const Finger& finger : fingers)
    {
        frame.touches.push_back({id++, finger.position, finger.delta, finger.phase});
    }
    // The input is fed before the step so that the frame run by Step sees it. Each call runs
    // exactly one frame.
    Engine::Input::Feed(frame);
    context.player.Step();
}

// Reports a gesture that can't be made as an output record with the current frame and time.
// Nothing is thrown, so the caller has to return by itself.
void WriteError(StepContext& context, const std::string& text)
{
    nlohmann::ordered_json record;
    record["error"] = text;
    context.output.WriteRecord(Engine::Time::FrameCount(), Engine::Time::Now(), record);
}

bool IsScreenPoint(const nlohmann::json& value)
{
    // The order matters: the size is tested before elements 0 and 1 are read, since indexing a
    // const array past its end is undefined.
    return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
}

// Expects a value that IsScreenPoint has accepted; it does no checks of its own.
Vector2 ScreenPoint(const nlohmann::json& value) { return {value[0].get<float>(), value[1].get<float>()}; }

bool IsFrameCount(const nlohmann::json& value)
{
    // The lower limit of 1 keeps the divisions by the frame count in RunDrag and RunPinch away
    // from zero, and the upper one makes the later conversion to int lossless.
    return value.is_number_integer() && value.get<long long>() >= 1 && value.get<long long>() <= 100000;
}

// The badge of the marker in the container filled last, or none.
Module::StandPoint::StandPointBehaviour* FindBadge(Engine::Scene& scene, const std::string& id)
{
    auto* markers = scene.FindComponent<MarkerController>(true);
    Module::StandPoint::StandPointViewer* viewer = markers != nullptr ? markers->GetCurrentViewer() : nullptr;
    if (viewer == nullptr || !viewer->Markers())
    {
        return nullptr;
    }
    auto found = viewer->Markers()->find(id);
    // An id that isn't in the map and an entry whose reference yields no badge both give null, so
    // RunTap reports them with the same message.
    return found != viewer->Markers()->end() ? found->second.Get() : nullptr;
}

bool IsOnScreen(Vector2 point)
{
    // Includes 0 and excludes the width and height themselves: at a height of 1080, y = 1079 is on
    // screen and y = 1080 is not.
    return point.x >= 0.0f && point.y >= 0.0f && point.x < static_cast<float>(Engine::Screen::GetWidth()) &&
           point.y < static_cast<float>(Engine::Screen::GetHeight());
}

// Checks that the badge exists, is active and has its centre on screen, in that order, and reports
// the first failure. A refused tap feeds no input and runs no frame; a good one runs two.
void RunTap(const std::string& id, StepContext& context)
{
    Module::StandPoint::StandPointBehaviour* badge = FindBadge(context.player.GetScene(), id);
    std::string name = "tap: the badge of marker \"" + id + "\"";
    if (badge == nullptr)
    {
        WriteError(context, "tap: there is no badge of marker \"" + id + "\" in the shown container");
        return;
    }
    if (!badge->GetSceneObject().IsActiveInHierarchy())
    {
        WriteError(context, name + " is hidden");
        return;
    }
    std::optional<Engine::Rect> rect = Engine::Canvas::GetScreenRect(badge->GetSceneObject());
    if (!rect || !IsOnScreen(rect->Center()))
    {
        WriteError(context, name + " is off screen");
        return;
    }
    // The centre is taken once, before the first frame. Should the badge move during that frame,
    // the finger still lifts where it went down, so the gesture stays a tap.
    Vector2 centre = rect->Center();
    StepFingers(context, {{centre, Vector2::Zero(), TouchPhase::Began}});
    StepFingers(context, {{centre, Vector2::Zero(), TouchPhase::Ended}});
}

// Takes frames + 2 frames in all: one to press, one for each move and one to release.
void RunDrag(Vector2 from, Vector2 to, int frames, StepContext& context)
{
    StepFingers(context, {{from, Vector2::Zero(), TouchPhase::Began}});
    Vector2 last = from;
    for (int k = 1; k <= frames; ++k)
    {
        // Each position is computed from the start point instead of being added to the last one,
        // so rounding errors don't build up. From x = 100 to x = 400 in 3 frames gives 200, 300
        // and 400, each with a delta of 100.
        Vector2 position = from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames));
        StepFingers(context, {{position, position - last, TouchPhase::Moved}});
        last = position;
    }
    // The release uses `to` itself with a zero delta, because the last move has already covered
    // the distance.
    StepFingers(context, {{to, Vector2::Zero(), TouchPhase::Ended}});
}

// The two fingers of a pinch `distance` pixels apart, level about the centre.
std::vector<Finger> PinchFingers(Vector2 centre, float distance, float previous, TouchPhase phase)
{
    // Half the distance goes to either side of the centre. With the centre at x = 500, a distance
    // of 200 and a previous one of 160, the fingers are at 600 and 400 and have moved by +20 and
    // -20. The right finger comes first in every phase, which keeps the touch ids stable.
    Vector2 half{distance / 2.0f, 0.0f};
    Vector2 moved{(distance - previous) / 2.0f, 0.0f};
    return {{centre + half, moved, phase}, {centre - half, moved * -1.0f, phase}};
}

void RunPinch(Vector2 centre, float from, float to, int frames, StepContext& context)
{
    // Passing the same value as distance and previous distance makes both deltas zero for the
    // press; the release below does the same with `to`.
    StepFingers(context, PinchFingers(centre, from, from, TouchPhase::Began));
    float last = from;
    for (int k = 1; k <= frames; ++k)
    {
        // Going from 100 to 300 pixels in 4 frames gives distances of 150, 200, 250 and 300.
        // `last` holds the previous one, from which PinchFingers derives the deltas.
        float distance = from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames));
        StepFingers(context, PinchFingers(centre, distance, last, TouchPhase::Moved));
        last = distance;
    }
    StepFingers(context, PinchFingers(centre, to, to, TouchPhase::Ended));
}

void RegisterTap(StepRegistry& registry)
{
    registry.Register("tap", {[](const nlohmann::json& step, const StepContext&) -> std::string {
                                  const nlohmann::json& tap = step["tap"];
                                  // Each test guards the next, so "marker" is read only from an
                                  // object that has it, and as text only when it is a string.
                                  // Whether such a badge exists depends on the scene when the step
                                  // runs, so RunTap reports that.
                                  if (!tap.is_object() || !tap.contains("marker") ||
                                      !tap["marker"].is_string() || tap["marker"].get<std::string>().empty())
                                  {
                                      return "\"tap\" needs the \"marker\" id of a badge (a string)";
                                  }
                                  return {};
                              },
                              [](const nlohmann::json& step, StepContext& context) {
                                  RunTap(step["tap"]["marker"].get<std::string>(), context);
                              }});
}

void RegisterDrag(StepRegistry& registry)
{
    registry.Register("drag",
                      {[](const nlohmann::json& step, const StepContext&) -> std::string {
                           const nlohmann::json& drag = step["drag"];
                           // Points off the screen are accepted, since only the shape [x, y] is
                           // checked. `from` may also equal `to`, which holds the finger still for
                           // the given frames.
                           if (!drag.is_object() || !drag.contains("from") || !drag.contains("to") ||
                               !IsScreenPoint(drag["from"]) || !IsScreenPoint(drag["to"]))
                           {
                               return "\"drag\" needs \"from\" and \"to\" points [x, y]";
                           }
                           if (!drag.contains("frames") || !IsFrameCount(drag["frames"]))
                           {
                               return "the \"frames\" of \"drag\" must be a whole number from 1 to 100000";
                           }
                           return {};
                       },
                       [](const nlohmann::json& step, StepContext& context) {
                           const nlohmann::json& drag = step["drag"];
                           // The unchecked conversions rely on the check above having accepted the
                           // same step.
                           RunDrag(ScreenPoint(drag["from"]), ScreenPoint(drag["to"]),
                                   drag["frames"].get<int>(), context);
                       }});
}

void RegisterPinch(StepRegistry& registry)
{
    registry.Register(
        "pinch",
        {[](const nlohmann::json& step, const StepContext&) -> std::string {
             const nlohmann::json& pinch = step["pinch"];
             if (!pinch.is_object() || !pinch.contains("center") || !IsScreenPoint(pinch["center"]))
             {
                 return "\"pinch\" needs a \"center\" point [x, y]";
             }
             // Here "from" and "to" are single distances, unlike the points of "drag". Zero is
             // refused because both fingers would share one point, and a negative distance because
             // they would swap sides.
             for (const char* key : {"from", "to"})
             {
                 if (!pinch.contains(key) || !pinch[key].is_number() || pinch[key].get<double>() <= 0.0)
                 {
                     return "the \"from\" and \"to\" of \"pinch\" must be distances above 0 pixels";
                 }
             }
             if (!pinch.contains("frames") || !IsFrameCount(pinch["frames"]))
             {
                 return "the \"frames\" of \"pinch\" must be a whole number from 1 to 100000";
             }
             return {};
         },
         [](const nlohmann::json& step, StepContext& context) {
             const nlohmann::json& pinch = step["pinch"];
             // The centre may lie anywhere, and so may the fingers: a centre at x = 50 with a
             // distance of 200 puts the left one at x = -50.
             RunPinch(ScreenPoint(pinch["center"]), pinch["from"].get<float>(), pinch["to"].get<float>(),
                      pinch["frames"].get<int>(), context);
         }});
}

}  // namespace

void RegisterGestureSteps(StepRegistry& registry)
{
    RegisterTap(registry);
    RegisterDrag(registry);
    RegisterPinch(registry);
}

}  // namespace Quorvane::Host
