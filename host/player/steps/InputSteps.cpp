// Input as a person gives it, one frame per step:
//   {"click": "<object path>"}  a tap on the centre of that interface element (two frames: the
//                               finger goes down, then up), through the event router;
//   {"touch": [{"x": X, "y": Y, "phase": "began|moved|stationary|ended"}, ...]}  one frame of
//                               fingers (the n-th entry is finger n);
//   {"mouse": {"x": X, "y": Y, "button": "down|held|up", "scroll": S}}  one frame of the mouse
//                               (button and scroll optional);
//   {"key": "escape"}           the back key pressed in one frame;
//   {"orientation": "portrait|landscapeLeft|landscapeRight"}  the device turned (no frame runs).
// Screen points are pixels from the lower left corner. A click whose element is missing or hidden
// when the step runs writes an error line and taps nothing.

#include <algorithm>
#include <map>
#include <utility>

#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycaster.h"
#include "host/player/StepRegistry.h"

namespace Quorvane::Host {

namespace {

using Engine::TouchPhase;

// The check of the touch step and its run both use this table, so a phase name that passes the
// check is sure to be found by at() later. A new phase needs an entry here and in the error text
// of the check.
const std::map<std::string, TouchPhase>& Phases()
{
    static const std::map<std::string, TouchPhase> phases = {{"began", TouchPhase::Began},
                                                             {"moved", TouchPhase::Moved},
                                                             {"stationary", TouchPhase::Stationary},
                                                             {"ended", TouchPhase::Ended}};
    return phases;
}

// Where each finger was last, for the movement since its previous sample.
std::map<int, Engine::Vector2>& FingerPositions()
{
    // Lives as long as the process and is shared by the click and touch steps. A click uses finger
    // 0, so it replaces the stored position of a finger 0 that an earlier touch step left down,
    // and then clears it.
    static std::map<int, Engine::Vector2> positions;
    return positions;
}

// Reports a problem found while a step runs, as an output record stamped with the current frame
// and time. It does not stop the step; the caller decides whether to return.
void WriteError(StepContext& context, const std::string& text)
{
    nlohmann::ordered_json record;
    record["error"] = text;
    context.output.WriteRecord(Engine::Time::FrameCount(), Engine::Time::Now(), record);
}

// The object test comes first because the lookups after it need an object, and the contains tests
// come before the const indexing, which needs the key to exist. Further keys are allowed, which
// lets touch and mouse entries share this test.
bool IsPoint(const nlohmann::json& value)
{
    return value.is_object() && value.contains("x") && value.contains("y") && value["x"].is_number() &&
           value["y"].is_number();
}

// Feeds one sample of one finger and keeps its position for the next sample. A finger that began
// at (100, 200) and moves to (130, 190) gets the delta (30, -10). No frame runs here: the caller
// must call Step afterwards.
void FeedTouch(int finger, Engine::Vector2 position, TouchPhase phase)
{
    auto& positions = FingerPositions();
    // A beginning finger has no movement, even if an old position is still stored. A moved,
    // stationary or ended sample for a finger with no stored position also gets zero, so it does
    // not appear to jump from the origin.
    Engine::Vector2 delta = phase == TouchPhase::Began || !positions.contains(finger)
                                ? Engine::Vector2::Zero()
                                : position - positions[finger];
    // This must follow the delta, which still needs the old position. Forgetting an ended finger
    // means that its next sample starts with no movement, whatever its phase.
    if (phase == TouchPhase::Ended)
    {
        positions.erase(finger);
    }
    else
    {
        positions[finger] = position;
    }
    // The frame carries this one finger. A touch step with three fingers therefore makes three
    // Feed calls before its single Step.
    Engine::InputFrame frame;
    frame.touches.push_back({finger, position, delta, phase});
    Engine::Input::Feed(frame);
}

// True when the object is the ancestor itself or lies anywhere below it. The object may be null,
// which gives false, but the ancestor is dereferenced and must not be null.
bool IsWithin(const Engine::SceneObject* object, const Engine::SceneObject* ancestor)
{
    return object != nullptr && (object == ancestor || object->GetTransform().IsChildOf(&ancestor->GetTransform()));
}

// Looks the element up, then plays a two-frame tap at the centre of its screen rectangle. A
// missing, inactive or non-interface object ends the step with an error record and no frame; a
// covered element is reported but still tapped.
void RunClick(const std::string& path, StepContext& context)
{
    Engine::Scene& scene = context.player.GetScene();
    // The search includes inactive objects so that a hidden element gets its own message below and
    // is not reported as missing.
    Engine::SceneObject* element = scene.FindIncludingInactive(path);
    if (element == nullptr)
    {
        WriteError(context, "click: there is no object at \"" + path + "\"");
        return;
    }
    if (!element->IsActiveInHierarchy())
    {
        WriteError(context, "click: \"" + path + "\" is not active");
        return;
    }
    std::optional<Engine::Rect> rect = Engine::Canvas::GetScreenRect(*element);
    if (!rect)
    {
        WriteError(context, "click: \"" + path + "\" is not an interface element");
        return;
    }
    Engine::Vector2 centre = rect->Center();
    Engine::SceneObject* top = Engine::UiRaycaster::CastTop(scene, centre);
    // Both directions count as a hit. Clicking a button whose label lies on top finds the label,
    // which is inside the element; clicking the label when its button takes the tap finds the
    // button, which contains the element. A null hit fails both tests and is reported as nothing
    // that takes taps.
    if (!IsWithin(top, element) && !(top != nullptr && IsWithin(element, top)))
    {
        // The tap still lands where a finger would: on whatever covers the element.
        WriteError(context, "click: \"" + path + "\" is covered at its centre by \"" +
                                (top != nullptr ? top->GetPath() : std::string("nothing that takes taps")) + "\"");
    }
    // The finger needs a frame of its own for going down and another for going up. Both samples
    // use the centre computed before the first frame, so the delta is zero and the release stays
    // where the press was, even if the element moves. The element pointer is not used after this
    // point, since the first frame may destroy the object.
    FeedTouch(0, centre, TouchPhase::Began);
    context.player.Step();
    FeedTouch(0, centre, TouchPhase::Ended);
    context.player.Step();
}

void RegisterClick(StepRegistry& registry)
{
    registry.Register("click", {[](const nlohmann::json& step, const StepContext&) -> std::string {
                                    // The type is tested first because get<std::string>() throws
                                    // on a value that is not a string. Whether the path leads to
                                    // an object is not checked here but in RunClick, against the
                                    // scene as it is when the step runs.
                                    if (!step["click"].is_string() || step["click"].get<std::string>().empty())
                                    {
                                        return "\"click\" must be the path of an interface element (a string)";
                                    }
                                    return {};
                                },
                                [](const nlohmann::json& step, StepContext& context) {
                                    RunClick(step["click"].get<std::string>(), context);
                                }});
}

void RegisterTouch(StepRegistry& registry)
{
    registry.Register("touch", {[](const nlohmann::json& step, const StepContext&) -> std::string {
                                    const nlohmann::json& touches = step["touch"];
                                    if (!touches.is_array() || touches.empty())
                                    {
                                        return "\"touch\" must be a list of fingers";
                                    }
                                    for (const nlohmann::json& touch : touches)
                                    {
                                        // The order matters: IsPoint proves that the entry is an
                                        // object, then the key and its type are tested, and only
                                        // then is the text read and looked up.
                                        if (!IsPoint(touch) || !touch.contains("phase") || !touch["phase"].is_string() ||
                                            !Phases().contains(touch["phase"].get<std::string>()))
                                        {
                                            return "each finger of \"touch\" needs numbers \"x\" and \"y\" and a "
                                                   "\"phase\" of began, moved, stationary or ended";
                                        }
                                    }
                                    return {};
                                },
                                [](const nlohmann::json& step, StepContext& context) {
                                    // The finger number is the place in the list, starting at 0,
                                    // and it links a finger to its stored position from step to
                                    // step. A script must keep the order: if finger 0 is dropped
                                    // from the list, the former finger 1 becomes finger 0 and its
                                    // delta is taken from the other finger's last position.
                                    int finger = 0;
                                    for (const nlohmann::json& touch : step["touch"])
                                    {
                                        FeedTouch(finger++,
                                                  {touch["x"].get<float>(), touch["y"].get<float>()},
                                                  Phases().at(touch["phase"].get<std::string>()));
                                    }
                                    // Runs once, after the whole list is fed, so that the fingers
                                    // of one step belong to the same frame.
                                    context.player.Step();
                                }});
}

void RegisterMouse(StepRegistry& registry)
{
    registry.Register("mouse", {[](const nlohmann::json& step, const StepContext&) -> std::string {
                                    const nlohmann::json& mouse = step["mouse"];
                                    if (!IsPoint(mouse))
                                    {
                                        return "\"mouse\" needs numbers \"x\" and \"y\"";
                                    }
                                    // Both button and scroll may be left out, so they are checked
                                    // only when present. A button given as null is still an error.
                                    if (mouse.contains("button"))
                                    {
                                        const nlohmann::json& button = mouse["button"];
                                        if (!button.is_string() ||
                                            (button != "down" && button != "held" && button != "up"))
                                        {
                                            return "the mouse \"button\" must be down, held or up";
                                        }
                                    }
                                    if (mouse.contains("scroll") && !mouse["scroll"].is_number())
                                    {
                                        return "the mouse \"scroll\" must be a number";
                                    }
                                    return {};
                                },
                                [](const nlohmann::json& step, StepContext& context) {
                                    const nlohmann::json& mouse = step["mouse"];
                                    Engine::InputFrame frame;
                                    frame.hasMousePosition = true;
                                    frame.mousePosition = {mouse["x"].get<float>(), mouse["y"].get<float>()};
                                    // Without a button the text is empty, which leaves all three
                                    // flags false: the step then moves the pointer and scrolls,
                                    // with no press.
                                    std::string button = mouse.value("button", "");
                                    frame.mouseDown = button == "down";
                                    // The frame of the press counts as held too, while the frame
                                    // of the release does not. The steps down, held, up give
                                    // mouseDown true, false, false; mouseHeld true, true, false;
                                    // and mouseUp false, false, true.
                                    frame.mouseHeld = button == "down" || button == "held";
                                    frame.mouseUp = button == "up";
                                    frame.scrollDelta = mouse.value("scroll", 0.0f);
                                    Engine::Input::Feed(frame);
                                    context.player.Step();
                                }});
}

void RegisterKey(StepRegistry& registry)
{
    registry.Register("key", {[](const nlohmann::json& step, const StepContext&) -> std::string {
                                  // A value of another type simply compares unequal to the text,
                                  // so a number or null is refused here without a separate type
                                  // test.
                                  if (step["key"] != "escape")
                                  {
                                      return "\"key\" must be \"escape\" (the back key)";
                                  }
                                  return {};
                              },
                              [](const nlohmann::json&, StepContext& context) {
                                  // Only the press is fed; the step sends no separate release.
                                  Engine::InputFrame frame;
                                  frame.keysDown.push_back(Engine::KeyCode::Escape);
                                  Engine::Input::Feed(frame);
                                  context.player.Step();
                              }});
}

void RegisterOrientation(StepRegistry& registry)
{
    registry.Register(
        "orientation",
        {[](const nlohmann::json& step, const StepContext&) -> std::string {
             const nlohmann::json& value = step["orientation"];
             // As with the key step, values that are not strings compare unequal and are refused,
             // so the run callable can read the text directly.
             if (value != "portrait" && value != "landscapeLeft" && value != "landscapeRight")
             {
                 return "\"orientation\" must be portrait, landscapeLeft or landscapeRight";
             }
             return {};
         },
         [](const nlohmann::json& step, StepContext&) {
             std::string value = step["orientation"].get<std::string>();
             bool portrait = value == "portrait";
             // The check has left three possible names, so whatever is neither portrait nor
             // landscapeLeft is landscapeRight here. A new name in the check needs its own case,
             // or it would turn the device to the right.
             Engine::Screen::SetDeviceOrientation(portrait                    ? Engine::ScreenOrientation::Portrait
                                                  : value == "landscapeLeft" ? Engine::ScreenOrientation::LandscapeLeft
                                                                             : Engine::ScreenOrientation::LandscapeRight);
             // The screen's long side follows the device.
             int longSide = std::max(Engine::Screen::GetWidth(), Engine::Screen::GetHeight());
             int shortSide = std::min(Engine::Screen::GetWidth(), Engine::Screen::GetHeight());
             // Both sides were read before this call, as it changes what GetWidth and GetHeight
             // return. A 1080 x 1920 screen becomes 1920 x 1080 in either landscape and returns to
             // 1080 x 1920 in portrait; repeating an orientation leaves the size as it was.
             Engine::Screen::SetSize(portrait ? shortSide : longSide, portrait ? longSide : shortSide);
         }});
}

}  // namespace

// Adds the five input steps. The names given to Register are the same keys that the callables read
// from the step, so the two must change together.
void RegisterInputSteps(StepRegistry& registry)
{
    RegisterClick(registry);
    RegisterTouch(registry);
    RegisterMouse(registry);
    RegisterKey(registry);
    RegisterOrientation(registry);
}

}  // namespace Quorvane::Host
