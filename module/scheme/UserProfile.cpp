#include "module/scheme/UserProfile.h"

#include "engine/json/JsonRead.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Module::Scheme {

using Engine::Json;
using Engine::JsonRead;
using Engine::Log;

namespace {

// The permission must hold every key; the first one missing is reported.
bool ContainsKeys(const std::optional<Json>& map, std::initializer_list<const char*> keys)
{
    if (!map)
    {
        return false;
    }
    for (const char* key : keys)
    {
        if (!JsonRead::HasMember(*map, key))
        {
            Log::Error(std::string("[Utility.IsContainsKey] Current data map doesn't contain key = ") + key);
            return false;
        }
    }
    return true;
}

}  // namespace

UserProfile::UserProfile() { Initialize(); }

UserProfile UserProfile::Decode(const std::optional<std::string>& text)
{
    Log::Info("[UserProfile.Decode] Permission data = " + text.value_or(""));
    UserProfile profile;
    if (!text || text->empty())
    {
        return profile;
    }
    Json document = JsonRead::Parse(*text);
    if (document.is_null())
    {
        return profile;
    }
    JsonRead::RequireObject(document, "UserProfile");
    JsonRead::ReadString(document, "objectId", profile.mUID);
    JsonRead::ReadObject(document, "permission", profile.mPermission);
    return profile;
}

void UserProfile::Initialize()
{
    if (ContainsKeys(mPermission, {"deviceSetting", "customSetting"}))
    {
        mCustomSetting = CustomSetting::Decode(JsonRead::MemberAsText(*mPermission, "customSetting").value_or(""));
        return;
    }
    mCustomSetting = CustomSetting();
}

}  // namespace Quorvane::Module::Scheme
