/*
 * Converts building records from and to JSON and works out which items a building has to fetch,
 * from which URL and to which path. Decode and DecodeList go through FromJson and Encode through
 * ToJson, and both sides use the same keys, so a new field needs a line in each. The context type
 * is kept as text and parsed only when CurContextType is called; RetrieveItemPath uses the result
 * to choose the context's URL, path and label.
 */
#include "module/scheme/BuildingInfo.h"

#include <charconv>

#include "engine/json/JsonRead.h"
#include "engine/json/JsonWrite.h"
#include "engine/runtime/Log.h"
#include "module/scheme/PathUtility.h"

namespace Quorvane::Module::Scheme {

using Engine::Json;
using Engine::JsonRead;
using Engine::JsonWrite;
using Engine::Log;

namespace {

// Returns a view into the caller's text, valid only as long as that text is.
std::string_view Trim(std::string_view text)
{
    const char* spaces = " \t\r\n";
    std::size_t begin = text.find_first_not_of(spaces);
    // Empty or all-blank text has no first character to keep.
    if (begin == std::string_view::npos)
    {
        return {};
    }
    // For "  None " begin is 2 and the last kept character is at 5, so the length is 5 - 2 + 1 =
    // 4.
    return text.substr(begin, text.find_last_not_of(spaces) - begin + 1);
}

// Parses a member name (any letter case) or its decimal value; the error text on failure.
std::optional<BuildingInfo::ContextType> ParseContextType(const std::optional<std::string>& text,
                                                          std::string& error)
{
    // A missing value and a blank one fail with different messages, so the log tells them apart.
    if (!text)
    {
        error = "Value cannot be null. (Parameter 'value')";
        return std::nullopt;
    }
    std::string_view trimmed = Trim(*text);
    if (trimmed.empty())
    {
        error = "Must specify valid information for parsing in the string.";
        return std::nullopt;
    }
    for (auto type : {BuildingInfo::ContextType::FloorPlan, BuildingInfo::ContextType::Architecture,
                      BuildingInfo::ContextType::None})
    {
        // Both sides are lowered, so "floorplan" matches FloorPlan.
        if (SchemeBase::ToLower(trimmed) == SchemeBase::ToLower(BuildingInfo::ContextTypeName(type)))
        {
            return type;
        }
    }
    int value = -1;
    auto [end, code] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole text must be a number from 0 to 2. "2x" stops before the end, "7" and "-1" fail
    // the range, and a number too large for int sets an error code.
    if (code == std::errc() && end == trimmed.data() + trimmed.size() && value >= 0 && value <= 2)
    {
        return static_cast<BuildingInfo::ContextType>(value);
    }
    // Quotes the text as it came in, before trimming.
    error = "Requested value '" + *text + "' was not found.";
    return std::nullopt;
}

}  // namespace

BuildingInfo::Ptr BuildingInfo::Decode(std::string_view json) { return FromJson(JsonRead::Parse(json)); }

std::vector<BuildingInfo::Ptr> BuildingInfo::DecodeList(std::string_view json)
{
    Json document = JsonRead::Parse(json);
    std::vector<Ptr> records;
    // A JSON null counts as an empty list, while any other value has to pass the array check.
    if (document.is_null())
    {
        return records;
    }
    JsonRead::RequireArray(document, "BuildingInfo");
    for (const Json& element : document)
    {
        // A null element becomes a null pointer and is not dropped, so positions match the JSON
        // and callers must expect nulls.
        records.push_back(FromJson(element));
    }
    return records;
}

BuildingInfo::Ptr BuildingInfo::FromJson(const Json& value)
{
    if (value.is_null())
    {
        return nullptr;
    }
    JsonRead::RequireObject(value, "BuildingInfo");
    auto record = std::make_shared<BuildingInfo>();
    record->ReadBase(value);
    JsonRead::ReadString(value, "shareCode", record->mShareCode);
    JsonRead::ReadString(value, "contextType", record->mContextType);
    JsonRead::ReadString(value, "space", record->mSpace);
    JsonRead::ReadBool(value, "showPoweredBy", record->mIsShowPoweredBy);
    JsonRead::ReadInt(value, "index", record->mIndex);
    JsonRead::ReadInt(value, "logoSize", record->mStickerFactor);
    JsonRead::ReadString(value, "spaceUnit", record->mSpaceUnit);
    // Key and member names differ here: `context` holds the architecture URL, `floorplan` the
    // other one, and `contextType` decides which of them RetrieveItemPath uses.
    JsonRead::ReadString(value, "context", record->mUrlArchitecture);
    JsonRead::ReadString(value, "floorplan", record->mUrlFloorPlan);
    JsonRead::ReadString(value, "thumbnail", record->mUrlThumbnail);
    JsonRead::ReadString(value, "logo", record->mUrlLogo);
    return record;
}

Json BuildingInfo::ToJson() const
{
    Json object = Json::object();
    WriteBase(object);
    object["shareCode"] = JsonWrite::String(mShareCode);
    object["contextType"] = JsonWrite::String(mContextType);
    object["space"] = JsonWrite::String(mSpace);
    object["showPoweredBy"] = mIsShowPoweredBy;
    object["index"] = mIndex;
    object["logoSize"] = mStickerFactor;
    object["spaceUnit"] = JsonWrite::String(mSpaceUnit);
    object["context"] = JsonWrite::String(mUrlArchitecture);
    object["floorplan"] = JsonWrite::String(mUrlFloorPlan);
    object["thumbnail"] = JsonWrite::String(mUrlThumbnail);
    object["logo"] = JsonWrite::String(mUrlLogo);
    return object;
}

std::string BuildingInfo::Encode() const { return JsonWrite::Compact(ToJson()); }

BuildingInfo::ContextType BuildingInfo::CurContextType() const
{
    std::string error;
    // Parsed afresh on each call, so an invalid value is logged every time and then treated as
    // None.
    if (auto type = ParseContextType(mContextType, error))
    {
        return *type;
    }
    Log::Error("[BuildingInfo.Property.CurContextType] Invalid context type = " + mContextType.value_or(""));
    Log::Error("[BuildingInfo.Property.CurContextType] Occur exception = " + error);
    return ContextType::None;
}

std::string BuildingInfo::ContextTypeName(ContextType type)
{
    switch (type)
    {
        case ContextType::FloorPlan:
            return "FloorPlan";
        case ContextType::Architecture:
            return "Architecture";
        case ContextType::None:
            return "None";
    }
    // Reached only for a value outside the named ones, which comes out as its number: 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

std::string BuildingInfo::ItemTypeName(ItemType type)
{
    switch (type)
    {
        case ItemType::Context:
            return "Context";
        case ItemType::Thumbnail:
            return "Thumbnail";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

std::string BuildingInfo::RetrieveDirectoryRoot() const
{
    // Ends in a slash so that callers can append an item name directly.
    return PathUtility::RootBuilding() + mUID.value_or("") + "/";
}

void BuildingInfo::RetrieveItemPath()
{
    ResetItemMaps();
    const std::string root = RetrieveDirectoryRoot();
    // Read once and reused, since each call with an invalid type writes two log lines.
    const ContextType context = CurContextType();
    const std::string contextName = ContextTypeName(context);
    // None gets an empty URL, whereas a URL missing from the record stays unset. For a FloorPlan
    // building with id "b1" the item takes the floor plan URL, a path ending in "b1/FloorPlan" and
    // the label key "DownloadInfo-Building-FloorPlan".
    std::optional<std::string> contextUrl = context == ContextType::FloorPlan ? mUrlFloorPlan
                                            : context == ContextType::Architecture
                                                ? mUrlArchitecture
                                                : std::optional<std::string>("");
    SetItem(ItemTypeName(ItemType::Context), contextUrl, root + contextName,
            GetDownloadInfoLocalizedName("DownloadInfo-Building-" + contextName));
    SetItem(ItemTypeName(ItemType::Thumbnail), mUrlThumbnail, root + "Thumbnail",
            GetDownloadInfoLocalizedName("DownloadInfo-Building-Thumbnail"));
}

std::vector<std::string> BuildingInfo::GetCurrentNodeEnumList() const
{
    // The same two names under which RetrieveItemPath stores its items; keep the two in step.
    return {ItemTypeName(ItemType::Context), ItemTypeName(ItemType::Thumbnail)};
}

}  // namespace Quorvane::Module::Scheme
