#pragma once
// The user's profile as the host sends it ("profile"): the user id and the permission document,
// of which only "customSetting" is interpreted (by Initialize).

#include <optional>
#include <string>

#include "engine/json/Json.h"
#include "module/scheme/CustomSetting.h"

namespace Quorvane::Module::Scheme {

class UserProfile
{
public:
    // Runs Initialize, so a new profile has a default custom setting.
    UserProfile();

    // Logs the text; empty, absent or "null" text gives a new profile. Decoding does not run
    // Initialize: the caller does, as the main model does after every decode. Throws
    // Engine::JsonError for bad JSON.
    static UserProfile Decode(const std::optional<std::string>& text);

    // Decodes "customSetting" when the permission holds both "deviceSetting" and
    // "customSetting", else uses a new setting. Throws Engine::JsonError when "customSetting"
    // does not decode.
    void Initialize();

    const std::optional<std::string>& UID() const { return mUID; }
    const std::optional<Engine::Json>& Permission() const { return mPermission; }
    const CustomSetting& GetCustomSetting() const { return mCustomSetting; }
    bool IsCustomBranding() const { return mCustomSetting.IsCustomBranding(); }
    bool IsInAPPEdit() const { return mCustomSetting.IsInAPPEdit(); }
    bool IsHideFloorPlanWaterMark() const { return mCustomSetting.IsHideFloorPlanWaterMark(); }

private:
    std::optional<std::string> mUID;
    std::optional<Engine::Json> mPermission;
    CustomSetting mCustomSetting;
};

}  // namespace Quorvane::Module::Scheme
