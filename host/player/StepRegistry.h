#pragma once
// The script steps the player knows, keyed by the field that names each step ("host", "frames",
// ...). A step is checked before anything runs and run in script order.

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/android/DesktopJavaBridge.h"
#include "engine/runtime/Player.h"
#include "host/player/OutputWriter.h"

namespace Quorvane::Host {

struct StepContext
{
    Engine::Player& player;
    OutputWriter& output;
    Engine::DesktopJavaBridge& bridge;
    std::string hostObjectName;  // the scene object that receives the host's entry calls
    // In a window, screenshots show what the window shows; empty when headless.
    std::function<bool(const std::string& path)> windowScreenshot = {};
};

struct StepHandler
{
    // Returns the problem with the step, or an empty text when it is well formed.
    std::function<std::string(const nlohmann::json& step, const StepContext& context)> check;
    std::function<void(const nlohmann::json& step, StepContext& context)> run;
};

class StepRegistry
{
public:
    void Register(const std::string& key, StepHandler handler);
    // The handler whose key the step holds; fills `problem` when none or several match.
    const StepHandler* Find(const nlohmann::json& step, std::string& key, std::string& problem) const;

    // Every step the player knows.
    static StepRegistry Builtin();

private:
    std::map<std::string, StepHandler> mHandlers;
};

// Each family of steps registers itself here.
void RegisterHostSteps(StepRegistry& registry);
void RegisterFrameSteps(StepRegistry& registry);
void RegisterGraphicsSteps(StepRegistry& registry);
void RegisterInputSteps(StepRegistry& registry);
// The "dump" step, dispatching on its value; families add their values with AddDumpHandler.
void RegisterDumpSteps(StepRegistry& registry);
void RegisterSceneSteps(StepRegistry& registry);
void RegisterDumpModelStep(StepRegistry& registry);
void RegisterGestureSteps(StepRegistry& registry);
void RegisterDumpViewStep(StepRegistry& registry);
// The head pose and the view dump of the headset.
void RegisterVRSteps(StepRegistry& registry);

}  // namespace Quorvane::Host
