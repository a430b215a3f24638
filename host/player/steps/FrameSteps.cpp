// {"frames": N} runs N frames; {"seconds": S} runs frames until S more seconds of clock time pass.

#include "host/player/StepRegistry.h"

namespace Quorvane::Host {

// Each step is a pair of functions: a check that returns an error text, or an empty string to
// accept the step, and a run function that relies on that check.
void RegisterFrameSteps(StepRegistry& registry)
{
    registry.Register("frames", {[](const nlohmann::json& step, const StepContext&) -> std::string {
                                     const nlohmann::json& frames = step["frames"];
                                     // The type test comes first because get throws on a string or
                                     // an object. It also refuses 2.0, which JSON parses as a
                                     // floating-point number. Reading as long long lets 3000000000
                                     // be compared and refused before anything narrows it to int.
                                     if (!frames.is_number_integer() || frames.get<long long>() < 0 ||
                                         frames.get<long long>() > 10'000'000)
                                     {
                                         return "\"frames\" must be a whole number from 0 to 10000000";
                                     }
                                     return {};
                                 },
                                 [](const nlohmann::json& step, StepContext& context) {
                                     // The checked upper limit fits an int, so this conversion
                                     // loses nothing.
                                     context.player.RunFrames(step["frames"].get<int>());
                                 }});
    registry.Register("seconds", {[](const nlohmann::json& step, const StepContext&) -> std::string {
                                      const nlohmann::json& seconds = step["seconds"];
                                      // Whole and fractional numbers both pass here, so 2 and 0.25
                                      // are valid, as are both limits themselves.
                                      if (!seconds.is_number() || seconds.get<double>() < 0.0 ||
                                          seconds.get<double>() > 86400.0)
                                      {
                                          return "\"seconds\" must be a number from 0 to 86400";
                                      }
                                      return {};
                                  },
                                  [](const nlohmann::json& step, StepContext& context) {
                                      context.player.RunSeconds(step["seconds"].get<double>());
                                  }});
}

}  // namespace Quorvane::Host
