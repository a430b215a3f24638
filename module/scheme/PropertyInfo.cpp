/*
 * Decodes listings from JSON, writes them back and maps their media URLs to local files. FromJson
 * reads the base part, hands "building" to BuildingInfoConverter and then reads the URLs; ToJson
 * mirrors it, and EncodeDBFormation pairs that text with the UID for storage. The building list
 * has three states, absent, empty and filled, and both writing and comparing keep them apart.
 * RetrieveItemPath needs the UID and URLs in place, so it has to run before ClearUnnecessaryUrl
 * empties them.
 */
#include "module/scheme/PropertyInfo.h"

#include "engine/json/JsonRead.h"
#include "engine/json/JsonWrite.h"
#include "module/scheme/BuildingInfoConverter.h"
#include "module/scheme/PathUtility.h"

namespace Quorvane::Module::Scheme {

using Engine::Json;
using Engine::JsonRead;
using Engine::JsonWrite;

PropertyInfo::Ptr PropertyInfo::Decode(std::string_view json) { return FromJson(JsonRead::Parse(json)); }

std::vector<PropertyInfo::Ptr> PropertyInfo::DecodeList(std::string_view json)
{
    Json document = JsonRead::Parse(json);
    std::vector<Ptr> records;
    if (document.is_null())
    {
        return records;
    }
    JsonRead::RequireArray(document, "PropertyInfo");
    for (const Json& element : document)
    {
        // Null elements stay in the list as null pointers, keeping the positions of the source
        // array.
        records.push_back(FromJson(element));
    }
    return records;
}

PropertyInfo::Ptr PropertyInfo::FromJson(const Json& value)
{
    if (value.is_null())
    {
        return nullptr;
    }
    JsonRead::RequireObject(value, "PropertyInfo");
    auto record = std::make_shared<PropertyInfo>();
    record->ReadBase(value);
    if (auto building = value.find("building"); building != value.end())
    {
        // The converter returns one of three alternatives: a list for an array, one pointer for an
        // object, and neither for anything else, such as null or a number, which leaves the
        // listing without buildings.
        BuildingInfoConverter::Value read = BuildingInfoConverter::ReadJson(*building);
        if (auto* list = std::get_if<std::vector<BuildingInfo::Ptr>>(&read))
        {
            record->mBuildingInfo = std::move(*list);
        }
        else if (auto* single = std::get_if<BuildingInfo::Ptr>(&read))
        {
            // A single building object stands for a list of one.
            record->mBuildingInfo = std::vector<BuildingInfo::Ptr>{std::move(*single)};
        }
        else
        {
            record->mBuildingInfo.reset();
        }
    }
    JsonRead::ReadString(value, "thumbnailUrl", record->mUrlUndownloaded);
    JsonRead::ReadString(value, "introSlidesUrl", record->mUrlIntroslides);
    JsonRead::ReadString(value, "coverImgUrl", record->mUrlCover);
    JsonRead::ReadString(value, "videoUrl", record->mUrlVideo);
    JsonRead::ReadString(value, "logoImgUrl", record->mUrlLogo);
    return record;
}

Json PropertyInfo::ToJson() const
{
    Json object = Json::object();
    WriteBase(object);
    if (mBuildingInfo)
    {
        // A listing read with a single building object is written as an array of one, and null
        // entries are written as null, so [A, null] keeps its length.
        std::optional<Json> buildings = BuildingInfoConverter::WriteJson(*mBuildingInfo);
        object["building"] = buildings.value_or(Json::array());
    }
    else
    {
        // No list is written as null and an empty list as [], so the difference survives decoding.
        object["building"] = nullptr;
    }
    object["thumbnailUrl"] = JsonWrite::String(mUrlUndownloaded);
    object["introSlidesUrl"] = JsonWrite::String(mUrlIntroslides);
    object["coverImgUrl"] = JsonWrite::String(mUrlCover);
    object["videoUrl"] = JsonWrite::String(mUrlVideo);
    object["logoImgUrl"] = JsonWrite::String(mUrlLogo);
    return object;
}

std::string PropertyInfo::Encode() const { return JsonWrite::Compact(ToJson()); }

PropertyInfoDBWrapper PropertyInfo::EncodeDBFormation() const
{
    return PropertyInfoDBWrapper(mUID, Encode());
}

// The building list and the UID are kept. Encode reads the emptied fields, so a record encoded
// after this call no longer carries its URLs.
void PropertyInfo::ClearUnnecessaryUrl()
{
    if (mItemUrl)
    {
        mItemUrl->clear();
    }
    if (mItemLocalPath)
    {
        mItemLocalPath->clear();
    }
    mUrlUndownloaded = "";
    mUrlIntroslides = "";
    mUrlCover = "";
    mUrlVideo = "";
    mUrlLogo = "";
}

std::vector<BuildingInfo::Ptr> PropertyInfo::GetBuildingList() const
{
    // Absent and empty lists look the same here; Buildings() tells them apart.
    return mBuildingInfo.value_or(std::vector<BuildingInfo::Ptr>{});
}

PropertyInfo::BuildingMap PropertyInfo::GetBuildingMap() const
{
    BuildingMap map;
    for (const BuildingInfo::Ptr& building : GetBuildingList())
    {
        if (building != nullptr && building->UID())
        {
            // Null buildings and those without a UID are skipped, so the map can be smaller than
            // the list. A repeated UID keeps its first position but takes the later building: UIDs
            // A, B, A give A (the third building), then B.
            map[*building->UID()] = building;
        }
    }
    return map;
}

std::string PropertyInfo::UrlName(Url url)
{
    switch (url)
    {
        case Url::Cover:
            return "Cover";
        case Url::Logo:
            return "Logo";
        case Url::IntroSlides:
            return "IntroSlides";
        case Url::Video:
            return "Video";
    }
    // A value outside the enum gives its number as text, for example 9 gives "9", which matches no
    // item set by RetrieveItemPath.
    return std::to_string(static_cast<std::int32_t>(url));
}

std::string PropertyInfo::RetrieveDirectoryRoot() const
{
    return PathUtility::RootProperty() + mUID.value_or("") + "/";
}

void PropertyInfo::RetrieveItemPath()
{
    ResetItemMaps();
    const std::string root = RetrieveDirectoryRoot();
    // Each item is filed under its UrlName, the key the typed getters look up. For UID "h7" the
    // video goes to "h7/Video.mp4" below the listing root; cover and logo get no file extension.
    SetItem(UrlName(Url::Cover), mUrlCover, root + "Cover",
            GetDownloadInfoLocalizedName("DownloadInfo-Cover"));
    SetItem(UrlName(Url::IntroSlides), mUrlIntroslides, root + "IntroSlides.pdf",
            GetDownloadInfoLocalizedName("DownloadInfo-IntroSlides"));
    SetItem(UrlName(Url::Logo), mUrlLogo, root + "Logo", GetDownloadInfoLocalizedName("DownloadInfo-Logo"));
    SetItem(UrlName(Url::Video), mUrlVideo, root + "Video.mp4",
            GetDownloadInfoLocalizedName("DownloadInfo-Video"));
}

std::optional<std::vector<SchemeBase::Ptr>> PropertyInfo::GetChild() const
{
    if (!mBuildingInfo)
    {
        return std::nullopt;
    }
    // Each pointer is converted to the base type and shares ownership with this listing, so
    // changes made through a child show up here. Null entries are carried over, and callers must
    // test for them.
    return std::vector<SchemeBase::Ptr>(mBuildingInfo->begin(), mBuildingInfo->end());
}

std::vector<std::string> PropertyInfo::GetCurrentNodeEnumList() const
{
    return {UrlName(Url::Cover), UrlName(Url::Logo), UrlName(Url::IntroSlides), UrlName(Url::Video)};
}

bool PropertyInfo::operator==(const PropertyInfo& other) const
{
    // Comparing the vectors directly would compare pointers, and two listings decoded from the
    // same text would differ. This walks both lists by position instead, so order counts: [A, B]
    // is not equal to [B, A].
    auto sameBuildings = [&] {
        if (mBuildingInfo.has_value() != other.mBuildingInfo.has_value())
        {
            return false;
        }
        if (!mBuildingInfo)
        {
            return true;
        }
        if (mBuildingInfo->size() != other.mBuildingInfo->size())
        {
            return false;
        }
        for (std::size_t i = 0; i < mBuildingInfo->size(); ++i)
        {
            const auto& a = (*mBuildingInfo)[i];
            const auto& b = (*other.mBuildingInfo)[i];
            // The null test comes first so that neither pointer is dereferenced when null; two
            // nulls count as equal.
            if ((a == nullptr) != (b == nullptr) || (a != nullptr && !(*a == *b)))
            {
                return false;
            }
        }
        return true;
    };
    return SchemeBase::operator==(other) && sameBuildings() && mUrlUndownloaded == other.mUrlUndownloaded &&
           mUrlIntroslides == other.mUrlIntroslides && mUrlCover == other.mUrlCover &&
           mUrlVideo == other.mUrlVideo && mUrlLogo == other.mUrlLogo;
}

}  // namespace Quorvane::Module::Scheme
