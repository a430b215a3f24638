/*
 * Reads and writes the three text members shared by the listing records, and keeps one map each
 * for item URL, local path and display name. The maps share one lower-case key per item, so the
 * getters may be asked in any letter case. ResetItemMaps has to run before the first SetItem,
 * which dereferences the optional maps without a check.
 */
#include "module/scheme/SchemeBase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/json/JsonRead.h"
#include "engine/json/JsonWrite.h"
#include "engine/runtime/Log.h"
#include "module/ui/Localization.h"
#include "module/utility/UtilityCollection.h"

namespace Quorvane::Module::Scheme {

using Engine::Json;
using Engine::JsonRead;
using Engine::JsonWrite;
using Engine::Log;

std::string SchemeBase::ToLower(std::string_view text)
{
    std::string lower(text);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char may hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

const std::optional<std::string>& SchemeBase::GetName(const std::string& /*key*/) const { return mName; }

std::optional<std::chrono::sys_seconds> SchemeBase::UpdateTime() const
{
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    char separator = 0;
    // All seven fields must be read, and text after the seconds is ignored, so
    // "2024-05-01T10:20:30.123Z" passes while the bare date "2024-05-01" yields only 3 and fails.
    if (mUpdateTime &&
        std::sscanf(mUpdateTime->c_str(), "%4d-%2u-%2u%c%2d:%2d:%2d", &year, &month, &day, &separator, &hour,
                    &minute, &second) == 7 &&
        (separator == 'T' || separator == ' ') && hour < 24 && minute < 60 && second < 61)
    {
        std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
        // Digits alone don't make a date: this check is what rejects a day such as 2023-02-30.
        if (date.ok())
        {
            // A leap second rolls over: 23:59:60 becomes 00:00:00 of the next day.
            return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                   std::chrono::seconds(second);
        }
    }
    Log::Error("[SchemeBase.UpdateTime] Invalid update time = " + mUpdateTime.value_or(""));
    return std::nullopt;
}

std::optional<std::string> SchemeBase::Lookup(const std::optional<ItemMap>& map, const std::string& key)
{
    return Utility::UtilityCollection::GetMapValue(map ? &*map : nullptr, key);
}

std::optional<std::string> SchemeBase::GetItemUrl(std::string_view enumKey) const
{
    return Lookup(mItemUrl, ToLower(enumKey));
}

std::optional<std::string> SchemeBase::GetItemLocalPath(std::string_view enumKey) const
{
    return Lookup(mItemLocalPath, ToLower(enumKey));
}

std::string SchemeBase::GetDownloadInfoLocalizedName(const std::string& key) const
{
    return i18n::Localization::Instance()->GetLocalizeValue(key);
}

void SchemeBase::ReadBase(const Json& object)
{
    JsonRead::ReadString(object, "objectId", mUID);
    JsonRead::ReadString(object, "name", mName);
    JsonRead::ReadString(object, "updatedAt", mUpdateTime);
}

void SchemeBase::WriteBase(Json& object) const
{
    object["objectId"] = JsonWrite::String(mUID);
    object["name"] = JsonWrite::String(mName);
    object["updatedAt"] = JsonWrite::String(mUpdateTime);
}

void SchemeBase::ResetItemMaps()
{
    for (std::optional<ItemMap>* map : {&mItemLocalPath, &mItemUrl, &mItemDownloadName})
    {
        if (!*map)
        {
            map->emplace();
        }
        (*map)->clear();
    }
}

void SchemeBase::SetItem(std::string_view enumName, std::optional<std::string> url, std::string localPath,
                         std::string downloadName)
{
    // One key for the three maps keeps their entries in step; a second call whose name differs
    // only in letter case overwrites the first.
    std::string key = ToLower(enumName);
    (*mItemUrl)[key] = std::move(url);
    (*mItemLocalPath)[key] = std::move(localPath);
    (*mItemDownloadName)[key] = std::move(downloadName);
}

}  // namespace Quorvane::Module::Scheme
