// {"host": "<entry method>", "arg": <text or any JSON value>}: the host calls an entry method.

#include "host/player/StepRegistry.h"

namespace Quorvane::Host {

namespace {

// A JSON string is passed without its quotes, so "abc" arrives as abc. Any other value is
// serialized to JSON text: the object {"a": 1} arrives as {"a":1} and null as the four letters
// null.
std::string ArgumentText(const nlohmann::json& argument)
{
    return argument.is_string() ? argument.get<std::string>() : argument.dump();
}

}  // namespace

void RegisterHostSteps(StepRegistry& registry)
{
    // The first callable checks the step and returns an error text, or an empty string when the
    // step is good. The second one reads "host" and "arg" with no checks of its own, so it must
    // run only on a step that passed the first.
    registry.Register("host", {[](const nlohmann::json& step, const StepContext& context) -> std::string {
                                   if (!step["host"].is_string())
                                   {
                                       return "\"host\" must be the name of an entry method (a string)";
                                   }
                                   // Any type is accepted, null included, so presence is the one
                                   // thing to test. The run callable indexes a const object, which
                                   // is not allowed for a key that is absent.
                                   if (!step.contains("arg"))
                                   {
                                       return "the host step has no \"arg\"";
                                   }
                                   std::string method = step["host"].get<std::string>();
                                   if (!context.player.HasHostMethod(context.hostObjectName, method))
                                   {
                                       return "unknown entry method \"" + method + "\"";
                                   }
                                   return {};
                               },
                               [](const nlohmann::json& step, StepContext& context) {
                                   context.player.SendHostMessage(context.hostObjectName,
                                                                  step["host"].get<std::string>(),
                                                                  ArgumentText(step["arg"]));
                               }});
}

}  // namespace Quorvane::Host
