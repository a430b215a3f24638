/*
 * Turns the settings JSON into a value with three flags: Decode parses the text and FromJson does
 * the checking and reading.
 */
#include "module/scheme/CustomSetting.h"

#include "engine/json/JsonRead.h"

namespace Quorvane::Module::Scheme {

using Engine::Json;
using Engine::JsonRead;

CustomSetting CustomSetting::Decode(std::string_view json) { return FromJson(JsonRead::Parse(json)); }

CustomSetting CustomSetting::FromJson(const Json& value)
{
    CustomSetting setting;
    // Null has to be caught before the object check, which would reject it; the caller gets all
    // flags false.
    if (value.is_null())
    {
        return setting;
    }
    JsonRead::RequireObject(value, "CustomSetting");
    JsonRead::ReadBool(value, "customBranding", setting.mIsCustomBranding);
    JsonRead::ReadBool(value, "inAppEdit", setting.mIsInAPPEdit);
    JsonRead::ReadBool(value, "floorplanWatermarkHide", setting.mIsHideFloorPlanWaterMark);
    return setting;
}

}  // namespace Quorvane::Module::Scheme
