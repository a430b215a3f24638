/*
 * Decodes panorama records from JSON, writes them back and works out where their photos are kept
 * on disk. The text decoders parse first and pass each value to FromJson, which fills the base
 * part and then the record's own keys; ToJson writes the same keys in the same order.
 * RetrieveItemPath uses the UID, category and URLs, so it belongs after decoding. It files each
 * photo under the name from PhotoFormationName, which the typed getters in the header use for
 * their lookup.
 */
#include "module/scheme/PanoramaInfo.h"

#include "engine/json/JsonRead.h"
#include "engine/json/JsonWrite.h"
#include "module/scheme/PathUtility.h"
#include "module/utility/UtilityCollection.h"

namespace Quorvane::Module::Scheme {

using Engine::FloatMap;
using Engine::Json;
using Engine::JsonRead;
using Engine::JsonWrite;
using Engine::Vector3;

PanoramaInfo::Ptr PanoramaInfo::Decode(std::string_view json) { return FromJson(JsonRead::Parse(json)); }

std::vector<PanoramaInfo::Ptr> PanoramaInfo::DecodeList(std::string_view json)
{
    Json document = JsonRead::Parse(json);
    std::vector<Ptr> records;
    if (document.is_null())
    {
        return records;
    }
    JsonRead::RequireArray(document, "PanoramaInfo");
    for (const Json& element : document)
    {
        // A null element becomes a null pointer, so positions match the source array and callers
        // must test each entry.
        records.push_back(FromJson(element));
    }
    return records;
}

PanoramaInfo::Ptr PanoramaInfo::FromJson(const Json& value)
{
    if (value.is_null())
    {
        return nullptr;
    }
    JsonRead::RequireObject(value, "PanoramaInfo");
    auto record = std::make_shared<PanoramaInfo>();
    record->ReadBase(value);
    JsonRead::ReadString(value, "category", record->mCategoryType);
    JsonRead::ReadInt(value, "index", record->mIndex);
    JsonRead::ReadString(value, "coordinate", record->mCoordinate);
    JsonRead::ReadInt(value, "poseHeadingDegrees", record->mPoseHeadingDegrees);
    JsonRead::ReadBool(value, "is720", record->mIs720);
    JsonRead::ReadBool(value, "isTopLogo", record->mIsTopLogo);
    JsonRead::ReadFloatMap(value, "panoramaRotation", record->mRotation);
    JsonRead::ReadFloatMap(value, "position", record->mPosition);
    JsonRead::ReadString(value, "stereoUrl", record->mUrlstereo);
    JsonRead::ReadString(value, "rawUrl", record->mUrlRaw);
    JsonRead::ReadString(value, "thumbnail", record->mUrlThumbnail);
    return record;
}

Json PanoramaInfo::ToJson() const
{
    Json object = Json::object();
    // The key names must stay equal to those in FromJson for a record to survive a round trip.
    // Marker data is left out here but takes part in equality, so a record that has it set differs
    // from its decoded copy.
    WriteBase(object);
    object["category"] = JsonWrite::String(mCategoryType);
    object["index"] = mIndex;
    object["coordinate"] = JsonWrite::String(mCoordinate);
    object["poseHeadingDegrees"] = mPoseHeadingDegrees;
    object["is720"] = mIs720;
    object["isTopLogo"] = mIsTopLogo;
    object["panoramaRotation"] = JsonWrite::Map(mRotation);
    object["position"] = JsonWrite::Map(mPosition);
    object["stereoUrl"] = JsonWrite::String(mUrlstereo);
    object["rawUrl"] = JsonWrite::String(mUrlRaw);
    object["thumbnail"] = JsonWrite::String(mUrlThumbnail);
    return object;
}

std::string PanoramaInfo::Encode() const { return JsonWrite::Compact(ToJson()); }

PanoramaInfo::PanoramaCoordinate PanoramaInfo::Coordinate() const
{
    // Missing, empty and exactly "LHS" mean LHS; the comparison is case-sensitive, so "lhs" gives
    // RHS.
    if (!mCoordinate || mCoordinate->empty() || *mCoordinate == "LHS")
    {
        return PanoramaCoordinate::LHS;
    }
    return PanoramaCoordinate::RHS;
}

Vector3 PanoramaInfo::ReadVector(const std::optional<FloatMap>& map)
{
    auto read = [&](const char* key) {
        // An absent map is passed as a null pointer, and all three components then read 0.
        return Utility::UtilityCollection::GetMapValue(map ? &*map : nullptr, std::string(key));
    };
    float x = read("x");
    float y = read("y");
    float z = read("z");
    return {x, y, z};
}

Vector3 PanoramaInfo::Rotation() const { return ReadVector(mRotation); }

Vector3 PanoramaInfo::Position() const { return ReadVector(mPosition); }

void PanoramaInfo::UpdateDefaultRotation(Vector3 vector)
{
    // The optional must hold a map before it is indexed below; an existing map keeps its other
    // keys.
    if (!mRotation)
    {
        mRotation = FloatMap{};
    }
    (*mRotation)["x"] = vector.x;
    (*mRotation)["y"] = vector.y;
    (*mRotation)["z"] = vector.z;
}

// These names are the item keys shared by RetrieveItemPath, GetCurrentNodeEnumList and the typed
// getters, so a change here affects all of them. A value outside the enum gives its number, for
// example 5 gives "5".
std::string PanoramaInfo::PhotoFormationName(PhotoFormation formation)
{
    switch (formation)
    {
        case PhotoFormation::Raw:
            return "Raw";
        case PhotoFormation::Thumbnail:
            return "Thumbnail";
    }
    return std::to_string(static_cast<std::int32_t>(formation));
}

std::string PanoramaInfo::RetrieveDirectoryRoot() const
{
    return PathUtility::RootPanorama() + mUID.value_or("") + "/";
}

void PanoramaInfo::RetrieveItemPath()
{
    ResetItemMaps();
    const std::string root = RetrieveDirectoryRoot();
    const std::string category = mCategoryType.value_or("");
    // The category is part of the file name: UID "p1" with category "day" gives "p1/Raw-day" and
    // "p1/Thumbnail-day" below the panorama root. Without a category the names end at the hyphen.
    SetItem(PhotoFormationName(PhotoFormation::Raw), mUrlstereo, root + "Raw-" + category,
            GetDownloadInfoLocalizedName("DownloadInfo-Panorama-Raw") + " - " + category);
    SetItem(PhotoFormationName(PhotoFormation::Thumbnail), mUrlThumbnail, root + "Thumbnail-" + category,
            GetDownloadInfoLocalizedName("DownloadInfo-Panorama-Thumbnail") + " - " + category);
}

std::vector<std::string> PanoramaInfo::GetCurrentNodeEnumList() const
{
    return {PhotoFormationName(PhotoFormation::Raw), PhotoFormationName(PhotoFormation::Thumbnail)};
}

}  // namespace Quorvane::Module::Scheme
