#pragma once
// The user's custom settings, decoded from the "customSetting" member of the profile's
// permission document. A new one has every flag false.

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace Quorvane::Module::Scheme {

class CustomSetting
{
public:
    CustomSetting() = default;

    // Throws Engine::JsonError for text that is not a JSON object; "null" or blank text gives a
    // new setting.
    static CustomSetting Decode(std::string_view json);
    static CustomSetting FromJson(const Engine::Json& value);

    bool IsCustomBranding() const { return mIsCustomBranding; }
    bool IsInAPPEdit() const { return mIsInAPPEdit; }
    bool IsHideFloorPlanWaterMark() const { return mIsHideFloorPlanWaterMark; }

    bool operator==(const CustomSetting&) const = default;

private:
    bool mIsCustomBranding = false;
    bool mIsInAPPEdit = false;
    bool mIsHideFloorPlanWaterMark = false;
};

}  // namespace Quorvane::Module::Scheme
