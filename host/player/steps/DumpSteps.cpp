/*
 * Routes a "dump" step to the handler stored under its value in one table that the dump families
 * fill through AddDumpHandler. The check refuses a value the table lacks and names the known ones;
 * the run function looks the value up again and calls its handler. A handler must therefore be
 * added before a script that uses it is checked.
 */
#include "host/player/steps/DumpSteps.h"

#include <map>

namespace Quorvane::Host {

namespace {

std::map<std::string, DumpHandler>& Handlers()
{
    // Built on first use, so handlers can be added in whatever order registration runs.
    static std::map<std::string, DumpHandler> handlers;
    return handlers;
}

std::string KnownValues()
{
    std::string known;
    // The map iterates in key order, so "view" added before "model" still reads "model", "view".
    for (const auto& [value, handler] : Handlers())
    {
        known += (known.empty() ? "\"" : ", \"") + value + "\"";
    }
    return known;
}

}  // namespace

void AddDumpHandler(const std::string& value, DumpHandler handler) { Handlers()[value] = std::move(handler); }

void RegisterDumpSteps(StepRegistry& registry)
{
    registry.Register("dump", {[](const nlohmann::json& step, const StepContext&) -> std::string {
                                   const nlohmann::json& value = step["dump"];
                                   if (!value.is_string() || !Handlers().contains(value.get<std::string>()))
                                   {
                                       return "\"dump\" must be one of " + KnownValues();
                                   }
                                   return {};
                               },
                               [](const nlohmann::json& step, StepContext& context) {
                                   Handlers().at(step["dump"].get<std::string>())(context);
                               }});
}

}  // namespace Quorvane::Host
