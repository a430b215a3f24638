/*
 * Turns the host's profile text into a user id and a permission document, then derives the custom
 * setting from that document in a second step. Until Initialize runs again after Decode, the
 * profile keeps the setting its constructor made.
 */
#include "module/scheme/UserProfile.h"

#include <vector>

#include "engine/json/JsonRead.h"
#include "engine/runtime/Log.h"
#include "module/utility/UtilityCollection.h"

namespace Quorvane::Module::Scheme {

using Engine::Json;
using Engine::JsonRead;
using Engine::Log;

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
    // Has to come before RequireObject so that the text "null" gives a new profile instead of
    // being held to the object rule.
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
    static const std::vector<std::string> keys = {"deviceSetting", "customSetting"};
    if (Utility::UtilityCollection::IsContainsKey(mPermission ? &*mPermission : nullptr, &keys))
    {
        mCustomSetting =
            CustomSetting::Decode(JsonRead::MemberAsText(*mPermission, "customSetting").value_or(""));
        return;
    }
    mCustomSetting = CustomSetting();
}

}  // namespace Quorvane::Module::Scheme
