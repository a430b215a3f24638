#pragma once
// A real-estate listing with its buildings (read and written through BuildingInfoConverter) and
// the URLs of its cover, logo, introduction slides and video. Decoders throw Engine::JsonError.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/scheme/BuildingInfo.h"
#include "module/scheme/PropertyInfoDBWrapper.h"
#include "module/scheme/SchemeBase.h"

namespace Quorvane::Module::Scheme {

class PropertyInfo final : public SchemeBase
{
public:
    enum class Url : std::int32_t
    {
        Cover = 0,
        Logo = 1,
        IntroSlides = 2,
        Video = 3,
    };
    using Ptr = std::shared_ptr<PropertyInfo>;
    using BuildingMap = nlohmann::ordered_map<std::string, BuildingInfo::Ptr>;

    PropertyInfo() = default;

    static Ptr Decode(std::string_view json);
    static std::vector<Ptr> DecodeList(std::string_view json);
    static Ptr FromJson(const Engine::Json& value);
    Engine::Json ToJson() const;
    std::string Encode() const;
    PropertyInfoDBWrapper EncodeDBFormation() const;
    // Empties the item-URL and local-path maps and sets the five URL fields to the empty text.
    void ClearUnnecessaryUrl();

    std::vector<BuildingInfo::Ptr> GetBuildingList() const;
    // Buildings by UID (a later building with the same UID replaces the earlier one).
    BuildingMap GetBuildingMap() const;
    const std::optional<std::vector<BuildingInfo::Ptr>>& Buildings() const { return mBuildingInfo; }
    const std::optional<std::string>& UndownloadedUrl() const { return mUrlUndownloaded; }

    static std::string UrlName(Url url);
    std::optional<std::string> GetItemUrl(Url url) const { return SchemeBase::GetItemUrl(UrlName(url)); }
    std::optional<std::string> GetItemLocalPath(Url url) const
    {
        return SchemeBase::GetItemLocalPath(UrlName(url));
    }
    using SchemeBase::GetItemLocalPath;
    using SchemeBase::GetItemUrl;

    std::string RetrieveDirectoryRoot() const override;
    void RetrieveItemPath() override;
    std::optional<std::vector<SchemeBase::Ptr>> GetChild() const override;
    std::vector<std::string> GetCurrentNodeEnumList() const override;

    // Compares the buildings by value.
    bool operator==(const PropertyInfo& other) const;

private:
    std::optional<std::vector<BuildingInfo::Ptr>> mBuildingInfo;
    std::optional<std::string> mUrlUndownloaded;
    std::optional<std::string> mUrlIntroslides;
    std::optional<std::string> mUrlCover;
    std::optional<std::string> mUrlVideo;
    std::optional<std::string> mUrlLogo;
};

}  // namespace Quorvane::Module::Scheme
