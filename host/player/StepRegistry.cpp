/*
 * Maps field names to step handlers and picks the handler for a parsed step by seeing which known
 * name the step contains. Find insists on exactly one match, since a step with two names would
 * have no clear meaning. The pointer it returns leads into the map and stays good while the
 * registry lives and the entry isn't removed.
 */
#include "host/player/StepRegistry.h"

namespace Quorvane::Host {

// Registering a key again replaces its earlier handler.
void StepRegistry::Register(const std::string& key, StepHandler handler)
{
    mHandlers[key] = std::move(handler);
}

const StepHandler* StepRegistry::Find(const nlohmann::json& step, std::string& key,
                                      std::string& problem) const
{
    const StepHandler* found = nullptr;
    for (const auto& [name, handler] : mHandlers)
    {
        if (!step.contains(name))
        {
            continue;
        }
        // `key` still holds the first match here, so the message can name both.
        if (found != nullptr)
        {
            problem = "the step names both \"" + key + "\" and \"" + name + "\"";
            return nullptr;
        }
        found = &handler;
        key = name;
    }
    if (found == nullptr)
    {
        // Lists the fields the step did have, to make a misspelt name easy to spot: {"frame": 3}
        // gives: unknown step with "frame".
        std::string fields;
        for (const auto& [name, value] : step.items())
        {
            fields += (fields.empty() ? "" : ", ") + ("\"" + name + "\"");
        }
        problem = "unknown step" + (fields.empty() ? std::string(" (an empty object)") : " with " + fields);
    }
    return found;
}

StepRegistry StepRegistry::Builtin()
{
    StepRegistry registry;
    RegisterHostSteps(registry);
    RegisterFrameSteps(registry);
    RegisterGraphicsSteps(registry);
    RegisterInputSteps(registry);
    RegisterDumpSteps(registry);
    RegisterSceneSteps(registry);
    RegisterDumpModelStep(registry);
    RegisterGestureSteps(registry);
    RegisterDumpViewStep(registry);
    RegisterVRSteps(registry);
    return registry;
}

}  // namespace Quorvane::Host
