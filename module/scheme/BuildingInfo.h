#pragma once
// One building of a listing, as the host sends it in "buildingsData" and gets it back in the
// "editCloudImage" event. Every key of the building JSON is carried, read or not, so a record
// written back holds the values received. Decoders throw Engine::JsonError on bad JSON.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/scheme/SchemeBase.h"

namespace Quorvane::Module::Scheme {

class BuildingInfo final : public SchemeBase
{
public:
    enum class ContextType : std::int32_t
    {
        FloorPlan = 0,
        Architecture = 1,
        None = 2,
    };
    enum class ItemType : std::int32_t
    {
        Context = 0,
        Thumbnail = 1,
    };
    using Ptr = std::shared_ptr<BuildingInfo>;

    BuildingInfo() = default;

    // One record from a JSON object; none for "null" or blank text.
    static Ptr Decode(std::string_view json);
    // Records of a JSON array (null elements stay none); none-like text gives an empty list.
    static std::vector<Ptr> DecodeList(std::string_view json);
    static Ptr FromJson(const Engine::Json& value);
    Engine::Json ToJson() const;
    std::string Encode() const;

    const std::optional<std::string>& ShareCode() const { return mShareCode; }
    ContextType CurContextType() const;
    const std::optional<std::string>& Space() const { return mSpace; }
    bool IsShowPoweredBy() const { return mIsShowPoweredBy; }
    std::int32_t Index() const { return mIndex; }
    float StickerFactor() const { return static_cast<float>(mStickerFactor) / 100.0f; }
    const std::optional<std::string>& SpaceUnit() const { return mSpaceUnit; }
    const std::optional<std::string>& LogoUrl() const { return mUrlLogo; }

    static std::string ContextTypeName(ContextType type);
    static std::string ItemTypeName(ItemType type);
    std::optional<std::string> GetItemUrl(ItemType type) const
    {
        return SchemeBase::GetItemUrl(ItemTypeName(type));
    }
    std::optional<std::string> GetItemLocalPath(ItemType type) const
    {
        return SchemeBase::GetItemLocalPath(ItemTypeName(type));
    }
    using SchemeBase::GetItemLocalPath;
    using SchemeBase::GetItemUrl;

    std::string RetrieveDirectoryRoot() const override;
    void RetrieveItemPath() override;
    std::optional<std::vector<SchemeBase::Ptr>> GetChild() const override { return std::nullopt; }
    std::vector<std::string> GetCurrentNodeEnumList() const override;

    bool operator==(const BuildingInfo&) const = default;

private:
    std::optional<std::string> mShareCode;
    std::optional<std::string> mContextType;
    std::optional<std::string> mSpace;
    bool mIsShowPoweredBy = false;
    std::int32_t mIndex = 0;
    std::int32_t mStickerFactor = 0;
    std::optional<std::string> mSpaceUnit;
    std::optional<std::string> mUrlArchitecture;
    std::optional<std::string> mUrlFloorPlan;
    std::optional<std::string> mUrlThumbnail;
    std::optional<std::string> mUrlLogo;
};

}  // namespace Quorvane::Module::Scheme
