#pragma once
// One 360-degree photo of a building, as listed in the host's "panoramasData". The default view
// rotation ("panoramaRotation") is stored in the markers' rotation convention. Decoders throw
// Engine::JsonError on bad JSON.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/math/Vector3.h"
#include "module/scheme/SchemeBase.h"

namespace Quorvane::Module::Scheme {

class PanoramaInfo final : public SchemeBase
{
public:
    enum class PhotoFormation : std::int32_t
    {
        Raw = 0,
        Thumbnail = 1,
    };
    enum class PanoramaCoordinate : std::int32_t
    {
        LHS = 0,
        RHS = 1,
    };
    using Ptr = std::shared_ptr<PanoramaInfo>;

    PanoramaInfo() = default;

    static Ptr Decode(std::string_view json);
    // Records of a JSON array (null elements stay none); "null" or blank text gives an empty list.
    static std::vector<Ptr> DecodeList(std::string_view json);
    static Ptr FromJson(const Engine::Json& value);
    Engine::Json ToJson() const;
    std::string Encode() const;

    const std::optional<std::string>& CategoryType() const { return mCategoryType; }
    std::int32_t Index() const { return mIndex; }
    PanoramaCoordinate Coordinate() const;
    std::int32_t PoseHeadingDegrees() const { return mPoseHeadingDegrees; }
    bool Is720() const { return mIs720; }
    bool IsTopLogo() const { return mIsTopLogo; }
    // x, y, z of the maps; a missing entry or map reads 0 with the lookup's error line.
    Engine::Vector3 Rotation() const;
    Engine::Vector3 Position() const;
    std::optional<Engine::FloatMap>& RotationDictionary() { return mRotation; }
    const std::optional<Engine::FloatMap>& RotationDictionary() const { return mRotation; }
    const std::optional<std::string>& Thumbnail() const { return mUrlThumbnail; }
    const std::optional<std::string>& MarkerData() const { return mPanoMarkerData; }
    void SetMarkerData(std::optional<std::string> data) { mPanoMarkerData = std::move(data); }

    // Sets "x", "y", "z" of the rotation map, creating the map when there is none.
    void UpdateDefaultRotation(Engine::Vector3 vector);

    static std::string PhotoFormationName(PhotoFormation formation);
    std::optional<std::string> GetItemUrl(PhotoFormation formation) const
    {
        return SchemeBase::GetItemUrl(PhotoFormationName(formation));
    }
    std::optional<std::string> GetItemLocalPath(PhotoFormation formation) const
    {
        return SchemeBase::GetItemLocalPath(PhotoFormationName(formation));
    }
    using SchemeBase::GetItemLocalPath;
    using SchemeBase::GetItemUrl;

    std::string RetrieveDirectoryRoot() const override;
    void RetrieveItemPath() override;
    std::optional<std::vector<SchemeBase::Ptr>> GetChild() const override { return std::nullopt; }
    std::vector<std::string> GetCurrentNodeEnumList() const override;

    bool operator==(const PanoramaInfo&) const = default;

private:
    static Engine::Vector3 ReadVector(const std::optional<Engine::FloatMap>& map);

    std::optional<std::string> mCategoryType;
    std::int32_t mIndex = 0;
    std::optional<std::string> mCoordinate;
    std::int32_t mPoseHeadingDegrees = 0;
    bool mIs720 = false;
    bool mIsTopLogo = false;
    std::optional<Engine::FloatMap> mRotation;
    std::optional<Engine::FloatMap> mPosition;
    std::optional<std::string> mUrlstereo;
    std::optional<std::string> mUrlRaw;
    std::optional<std::string> mUrlThumbnail;
    std::optional<std::string> mPanoMarkerData;  // not in JSON
};

}  // namespace Quorvane::Module::Scheme
