#pragma once
// The record of one marker (a stand point) as exchanged with the host, the backend and the web
// viewer. Positions and rotations are stored in the web viewer's frame (see StandPointHelper).
// Decoders throw Engine::JsonError for text that is not JSON or has the wrong shape or types;
// callers catch it. Records are shared: the main model owns them, the editor works on copies.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/json/Json.h"
#include "engine/math/Vector3.h"

namespace Quorvane::Module::StandPoint {

class StandPointData
{
public:
    enum class MarkerType : std::int32_t
    {
        Point = 0,
        Tag = 1,
        Memo = 2,
        Popup = 3,
    };

    // The value an editor action carries: a text (ids, icon names) or a vector.
    using EditorAttribute = std::variant<std::monostate, std::string, Engine::Vector3>;
    using Ptr = std::shared_ptr<StandPointData>;
    using MarkerMap = nlohmann::ordered_map<std::string, Ptr>;

    // Radius of the sphere every written position lies on.
    static constexpr float PositionRadius = 209.0f;

    StandPointData();

    // One record from a JSON object; none for "null" or blank text.
    static Ptr Decode(std::string_view json);
    // Records of a JSON array (null elements stay none); "null" or blank text gives none.
    static std::vector<Ptr> DecodeList(std::string_view json);
    // Records by ObjectID, from DecodeList. Records without an id are left out, and of a repeated
    // id the first record is kept; both with a warning.
    static MarkerMap GetMarkerMap(std::string_view json);
    static Ptr FromJson(const Engine::Json& value);

    Engine::Json ToJson() const;
    std::string Encode() const;
    static std::string EncodeList(const std::vector<Ptr>& markers);

    // Lower-case type name ("point", "tag", "memo", "popup").
    static std::string TypeName(MarkerType type);

    const std::optional<std::string>& ObjectID() const { return mObjectID; }
    const std::optional<std::string>& CurrentPanoID() const { return mCurrentPanoID; }
    const std::optional<std::string>& NextPanoID() const { return mNextPanoID; }
    const std::optional<std::string>& Price() const { return mPrice; }
    const std::optional<std::string>& Photo() const { return mPhoto; }
    const std::optional<std::string>& TagTitle() const { return mTagTitle; }
    const std::optional<std::string>& Type() const { return mType; }
    const std::optional<std::string>& Title() const { return mTitle; }
    const std::optional<std::string>& Description() const { return mDescription; }
    const std::optional<std::string>& PointTitle() const { return mPointTitle; }
    const std::optional<std::string>& IconType() const { return mIconType; }
    const std::optional<std::string>& MakrerIconUrl() const { return mMarkerIconUrl; }
    bool IsCustomIcon() const { return mIsCustomIcon; }
    Engine::Vector3 Position() const { return ToVector(mPosition); }
    Engine::Vector3 NextPanoRotation() const { return ToVector(mNextPanoRotation); }
    const std::optional<Engine::FloatMap>& PositionMap() const { return mPosition; }
    const std::optional<Engine::FloatMap>& NextPanoRotationMap() const { return mNextPanoRotation; }

    // Stores the direction `vector` as a point on the sphere of radius 209.
    void UpdatePosition(Engine::Vector3 vector);
    void UpdateRotation(Engine::Vector3 vector);
    void UpdatePointTitle(std::optional<std::string> title) { mPointTitle = std::move(title); }
    void SetBasicInformation(std::optional<std::string> uid, std::optional<std::string> type,
                             std::optional<std::string> iconType);
    // One edit of the marker editor; `action` is the value of the editor's DataAction (0 icon,
    // 1 current panorama, 2 next panorama, 3 next rotation, 4 position, 5 delete). Other actions,
    // and attributes of the wrong kind, change nothing.
    void UpdateEditorAttribute(int action, const EditorAttribute& newAttr);

    bool operator==(const StandPointData&) const = default;

    // The engine's text form of a vector: "(x, y, z)" with one decimal.
    static std::string FormatVector(Engine::Vector3 vector);

private:
    static Engine::Vector3 ToVector(const std::optional<Engine::FloatMap>& map);
    static void StoreVector(std::optional<Engine::FloatMap>& map, Engine::Vector3 vector);

    std::optional<std::string> mObjectID;
    std::optional<std::string> mCurrentPanoID;
    std::optional<std::string> mNextPanoID;
    std::optional<Engine::FloatMap> mPosition;
    std::optional<Engine::FloatMap> mNextPanoRotation;
    std::optional<std::string> mPrice;
    std::optional<std::string> mPhoto;
    std::optional<std::string> mTagTitle;
    std::optional<std::string> mType;
    std::optional<std::string> mTitle;
    std::optional<std::string> mDescription;
    std::optional<std::string> mIconType;
    std::optional<std::string> mMarkerIconUrl;
    bool mIsCustomIcon = false;
    std::optional<std::string> mPointTitle;  // shown under a point marker; never serialised
};

}  // namespace Quorvane::Module::StandPoint
