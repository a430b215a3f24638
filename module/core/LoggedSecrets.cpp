/*
 * Keeps a set for spotting repeats in step with a queue ordered by age, registering new values
 * with the log and withdrawing them on eviction or destruction.
 */
#include "module/core/LoggedSecrets.h"

#include "engine/json/JsonRead.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Module {

using Engine::Json;
using Engine::JsonRead;
using Engine::Log;

LoggedSecrets::~LoggedSecrets()
{
    for (const auto& [value, id] : mKept)
    {
        Log::ForgetSecret(id);
    }
}

void LoggedSecrets::Add(const std::string& secret)
{
    // A repeat returns here and keeps its place, so age counts from the first registration.
    if (!mKnown.insert(secret).second)
    {
        return;
    }
    const int id = Log::AddSecret(secret);
    if (id == 0)
    {
        // Too short to hide anything: nothing to keep.
        mKnown.erase(secret);
        return;
    }
    mKept.emplace_back(secret, id);
    if (mKept.size() > kMaxKept)
    {
        Log::ForgetSecret(mKept.front().second);
        // Leaving the set too lets an evicted value be registered again when it comes back.
        mKnown.erase(mKept.front().first);
        mKept.pop_front();
    }
}

void LoggedSecrets::Add(const Json& secret)
{
    if (std::optional<std::string> text = JsonRead::AsText(secret))
    {
        Add(*text);
    }
    AddLeaves(secret, 0);
}

void LoggedSecrets::AddLeaves(const Json& value, int depth)
{
    if (value.is_string())
    {
        Add(value.get<std::string>());
        return;
    }
    if (depth >= JsonRead::kMaxDepth || !value.is_structured())
    {
        return;
    }
    for (const Json& inner : value)
    {
        AddLeaves(inner, depth + 1);
    }
}

}  // namespace Quorvane::Module
