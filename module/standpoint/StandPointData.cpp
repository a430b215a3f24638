/*
 * Converts marker records between JSON and memory and applies edits to them. Text is parsed and
 * each object goes through FromJson, whether it stands alone, in a list or in the map by id;
 * ToJson writes the same keys back. Edits from the editor arrive through UpdateEditorAttribute,
 * which checks the kind of value before it stores a text or passes a vector to the position or
 * rotation update. Vectors are kept as maps of x, y and z and are built into a vector when read.
 */
#include "module/standpoint/StandPointData.h"

#include <cstdio>

#include "engine/json/JsonRead.h"
#include "engine/json/JsonWrite.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Module::StandPoint {

using Engine::FloatMap;
using Engine::Json;
using Engine::JsonRead;
using Engine::JsonWrite;
using Engine::Log;
using Engine::Vector3;

namespace {

FloatMap ZeroMap() { return FloatMap{{"x", 0.0f}, {"y", 0.0f}, {"z", 0.0f}}; }

std::string FormatComponent(float value)
{
    // Large enough for any float: the greatest has 39 digits before the point, plus a sign, the
    // point and one decimal.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.1f", static_cast<double>(value));
    std::string text = buffer;
    // A value that rounds to zero reads as 0.0 whatever its sign.
    return text == "-0.0" ? "0.0" : text;
}

}  // namespace

// Both vectors start as zero maps rather than none, so a new record already has all three
// components.
StandPointData::StandPointData() : mPosition(ZeroMap()), mNextPanoRotation(ZeroMap()) {}

StandPointData::Ptr StandPointData::Decode(std::string_view json) { return FromJson(JsonRead::Parse(json)); }

StandPointData::Ptr StandPointData::FromJson(const Json& value)
{
    // Null is a valid "no record" and is told apart from a wrong shape, which RequireObject
    // rejects.
    if (value.is_null())
    {
        return nullptr;
    }
    JsonRead::RequireObject(value, "StandPointData");
    auto record = std::make_shared<StandPointData>();
    // The keys must stay the same as in ToJson, or a saved record would lose fields when read
    // back. Some differ from the member names: "name" fills the tag title, and "title" is a
    // separate text.
    JsonRead::ReadString(value, "objectId", record->mObjectID);
    JsonRead::ReadString(value, "currentPanoramaId", record->mCurrentPanoID);
    JsonRead::ReadString(value, "nextPanoramaId", record->mNextPanoID);
    JsonRead::ReadFloatMap(value, "position", record->mPosition);
    JsonRead::ReadFloatMap(value, "nextRotation", record->mNextPanoRotation);
    JsonRead::ReadString(value, "price", record->mPrice);
    JsonRead::ReadString(value, "photo", record->mPhoto);
    JsonRead::ReadString(value, "name", record->mTagTitle);
    JsonRead::ReadString(value, "type", record->mType);
    JsonRead::ReadString(value, "title", record->mTitle);
    JsonRead::ReadString(value, "description", record->mDescription);
    JsonRead::ReadString(value, "iconType", record->mIconType);
    JsonRead::ReadString(value, "iconUrl", record->mMarkerIconUrl);
    JsonRead::ReadBool(value, "useCustomIcon", record->mIsCustomIcon);
    return record;
}

std::vector<StandPointData::Ptr> StandPointData::DecodeList(std::string_view json)
{
    Json document = JsonRead::Parse(json);
    std::vector<Ptr> records;
    if (document.is_null())
    {
        return records;
    }
    JsonRead::RequireArray(document, "StandPointData");
    for (const Json& element : document)
    {
        // A null element keeps its place as a null pointer, so indexes match those of the JSON
        // array.
        records.push_back(FromJson(element));
    }
    return records;
}

StandPointData::MarkerMap StandPointData::GetMarkerMap(std::string_view json)
{
    MarkerMap map;
    for (Ptr& record : DecodeList(json))
    {
        if (record == nullptr || !record->mObjectID)
        {
            Log::Warning("[StandPointData.GetMarkerMap] Marker without id is skipped");
            continue;
        }
        // For ids a, b, a the map holds the first a and b, in list order, and the third record is
        // dropped.
        if (map.find(*record->mObjectID) != map.end())
        {
            Log::Warning("[StandPointData.GetMarkerMap] Repeated marker id = " + *record->mObjectID);
            continue;
        }
        // Moving the pointer leaves the record where it is, so the id used as the key remains
        // valid during the call.
        map.emplace(*record->mObjectID, std::move(record));
    }
    return map;
}

Json StandPointData::ToJson() const
{
    Json object = Json::object();
    object["objectId"] = JsonWrite::String(mObjectID);
    object["currentPanoramaId"] = JsonWrite::String(mCurrentPanoID);
    object["nextPanoramaId"] = JsonWrite::String(mNextPanoID);
    object["position"] = JsonWrite::Map(mPosition);
    object["nextRotation"] = JsonWrite::Map(mNextPanoRotation);
    object["price"] = JsonWrite::String(mPrice);
    object["photo"] = JsonWrite::String(mPhoto);
    object["name"] = JsonWrite::String(mTagTitle);
    object["type"] = JsonWrite::String(mType);
    object["title"] = JsonWrite::String(mTitle);
    object["description"] = JsonWrite::String(mDescription);
    object["iconType"] = JsonWrite::String(mIconType);
    object["iconUrl"] = JsonWrite::String(mMarkerIconUrl);
    object["useCustomIcon"] = mIsCustomIcon;
    return object;
}

std::string StandPointData::Encode() const { return JsonWrite::Compact(ToJson()); }

std::string StandPointData::EncodeList(const std::vector<Ptr>& markers)
{
    Json array = Json::array();
    for (const Ptr& marker : markers)
    {
        // A null pointer is written as JSON null, which DecodeList turns back into a null pointer.
        array.push_back(marker != nullptr ? marker->ToJson() : Json(nullptr));
    }
    return JsonWrite::Compact(array);
}

std::string StandPointData::TypeName(MarkerType type)
{
    switch (type)
    {
        case MarkerType::Point:
            return "point";
        case MarkerType::Tag:
            return "tag";
        case MarkerType::Memo:
            return "memo";
        case MarkerType::Popup:
            return "popup";
    }
    // A value outside the enum is given as its number, for example "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

void StandPointData::UpdatePosition(Vector3 vector)
{
    // The length of the input is dropped and its direction kept: (3, 0, 4) becomes (0.6, 0, 0.8)
    // and is stored as (125.4, 0, 167.2).
    Vector3 point = vector.Normalized() * PositionRadius;
    Log::Info("[StandPointData.UpdatePosition] vector = " + FormatVector(point));
    StoreVector(mPosition, point);
}

void StandPointData::UpdateRotation(Vector3 vector)
{
    Log::Info("[StandPointData.UpdateRotation] vector = " + FormatVector(vector));
    // Unlike a position, a rotation is stored as given, because scaling would change its angles.
    StoreVector(mNextPanoRotation, vector);
}

void StandPointData::SetBasicInformation(std::optional<std::string> uid, std::optional<std::string> type,
                                         std::optional<std::string> iconType)
{
    // All three fields are replaced; passing none clears a field instead of keeping its old value.
    mObjectID = std::move(uid);
    mType = std::move(type);
    mIconType = std::move(iconType);
}

void StandPointData::UpdateEditorAttribute(int action, const EditorAttribute& newAttr)
{
    const bool isVector = std::holds_alternative<Vector3>(newAttr);
    // Stays none when the attribute carries no value, so a text action with an empty attribute
    // clears the field.
    std::optional<std::string> text;
    if (const auto* value = std::get_if<std::string>(&newAttr))
    {
        text = *value;
    }
    const bool textAction = action >= 0 && action <= 2;
    const bool vectorAction = action == 3 || action == 4;
    // This check must come before the switch: std::get below throws if the attribute is not a
    // vector. Action 3 with a text, for instance, is logged and changes nothing.
    if ((textAction && isVector) || (vectorAction && !isVector))
    {
        Log::Error("[StandPointData.UpdateEditorAttribute] Invalid attribute for action = " +
                   std::to_string(action));
        return;
    }
    switch (action)
    {
        case 0:
            mIconType = text;
            // Picking an icon by name ends the use of the custom one; otherwise a badge with
            // custom branding would go on showing the downloaded icon.
            mIsCustomIcon = false;
            break;
        case 1:
            mCurrentPanoID = text;
            break;
        case 2:
            mNextPanoID = text;
            break;
        case 3:
            UpdateRotation(std::get<Vector3>(newAttr));
            break;
        case 4:
            UpdatePosition(std::get<Vector3>(newAttr));
            break;
        // Other actions, such as 5 for delete, pass without a log line, since they change no field
        // of the record.
        default:
            break;
    }
}

std::string StandPointData::FormatVector(Vector3 vector)
{
    // For example, (3, -0.04, 209) reads "(3.0, 0.0, 209.0)". The rounding affects the text alone;
    // stored values keep their full precision.
    return "(" + FormatComponent(vector.x) + ", " + FormatComponent(vector.y) + ", " +
           FormatComponent(vector.z) + ")";
}

Vector3 StandPointData::ToVector(const std::optional<FloatMap>& map)
{
    if (!map)
    {
        return Vector3::Zero();
    }
    auto read = [&](const char* key) {
        auto it = map->find(key);
        // A missing component counts as zero, so a map with just x = 2 reads as (2, 0, 0).
        return it == map->end() ? 0.0f : it->second;
    };
    return {read("x"), read("y"), read("z")};
}

void StandPointData::StoreVector(std::optional<FloatMap>& map, Vector3 vector)
{
    // A record whose map is none gets a new one here. In an existing map the three components are
    // overwritten and other keys stay.
    if (!map)
    {
        map = FloatMap{};
    }
    (*map)["x"] = vector.x;
    (*map)["y"] = vector.y;
    (*map)["z"] = vector.z;
}

}  // namespace Quorvane::Module::StandPoint
