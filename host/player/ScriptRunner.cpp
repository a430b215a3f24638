/*
 * Turns script text into a list of steps already bound to their handlers, then plays that list.
 * Load takes each line through skipping, a depth check, parsing, handler lookup and the handler's
 * own check, and stops at the first failure. Run then walks the list without looking anything up
 * again. The handler pointers lead into the registry given to the constructor, so that registry
 * has to outlive the runner.
 */
#include "host/player/ScriptRunner.h"

#include "engine/json/JsonRead.h"

namespace Quorvane::Host {

namespace {

bool IsSkipped(const std::string& line)
{
    std::size_t first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

}  // namespace

// After a failure the steps before the bad line stay in mSteps, so Run belongs after a true
// result.
bool ScriptRunner::Load(std::istream& input, const StepContext& context, std::string& error)
{
    mSteps.clear();
    std::string line;
    int number = 0;
    while (std::getline(input, line))
    {
        // Counted before skipping, so the number in a message matches the line in an editor.
        ++number;
        if (IsSkipped(line))
        {
            continue;
        }
        if (!Engine::JsonRead::IsWithinDepth(line))
        {
            error = "line " + std::to_string(number) + ": nests deeper than " +
                    std::to_string(Engine::JsonRead::kMaxDepth) + " levels";
            return false;
        }
        // With exceptions turned off, bad text gives a discarded value, which the next test
        // catches.
        nlohmann::json step = nlohmann::json::parse(line, nullptr, false);
        if (step.is_discarded() || !step.is_object())
        {
            error = "line " + std::to_string(number) + ": not a JSON object";
            return false;
        }
        // A JSON argument reaches the module as the host wrote it: members in their written order.
        if (step.contains("host") && step.contains("arg") && !step["arg"].is_string())
        {
            // The plain json type sorts members by name, so {"b":1,"a":2} would be dumped with "a"
            // first; the line is parsed again in ordered form to avoid that. Afterwards handlers
            // find text in "arg" either way: a number 5 becomes "5".
            step["arg"] = nlohmann::ordered_json::parse(line)["arg"].dump();
        }
        LoadedStep loaded{number, {}, step, nullptr};
        std::string problem;
        loaded.handler = mRegistry.Find(step, loaded.key, problem);
        if (loaded.handler == nullptr)
        {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        problem = loaded.handler->check(step, context);
        if (!problem.empty())
        {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        mSteps.push_back(std::move(loaded));
    }
    return true;
}

void ScriptRunner::Run(StepContext& context) const
{
    for (const LoadedStep& step : mSteps)
    {
        step.handler->run(step.step, context);
    }
}

}  // namespace Quorvane::Host
