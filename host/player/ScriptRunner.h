#pragma once
// Reads a script (JSON Lines), checks every step before the first frame, then plays it.

#include <istream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/player/StepRegistry.h"

namespace Quorvane::Host {

class ScriptRunner
{
public:
    explicit ScriptRunner(const StepRegistry& registry) : mRegistry(registry) {}

    // Parses and checks the script; on the first bad line returns false with "line N: problem".
    bool Load(std::istream& input, const StepContext& context, std::string& error);
    // Plays the loaded steps in order.
    void Run(StepContext& context) const;

private:
    struct LoadedStep
    {
        int line = 0;
        std::string key;
        nlohmann::json step;
        const StepHandler* handler = nullptr;
    };
    const StepRegistry& mRegistry;
    std::vector<LoadedStep> mSteps;
};

}  // namespace Quorvane::Host
