#include "module/core/LoggedSecrets.h"

#include "engine/json/JsonRead.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Module {

using Engine::Json;
using Engine::JsonRead;
using Engine::Log;

LoggedSecrets::~LoggedSecrets()
{
    for (int id : mIds)
    {
        Log::ForgetSecret(id);
    }
}

void LoggedSecrets::Add(const std::string& secret)
{
    if (!mKnown.insert(secret).second)
    {
        return;
    }
    if (const int id = Log::AddSecret(secret); id != 0)
    {
        mIds.push_back(id);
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
