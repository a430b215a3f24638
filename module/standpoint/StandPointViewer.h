#pragma once
// A container of marker badges for one mode (editor, flat preview, headset): builds one badge
// per marker record from the badge template, places it in the marker's direction around the
// view's camera, keeps a map from marker id to badge and tears the badges down.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Prefab.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointData.h"
#include "module/standpoint/StandPointMode.h"

namespace Quorvane::Module::StandPoint {

class StandPointViewer : public Engine::Behaviour
{
public:
    using MarkerList = std::vector<StandPointData::Ptr>;
    using PointTitleFunction = std::function<std::string(const std::string& nextPanoramaId)>;
    // Badges by marker id, in the order they were made.
    using MarkerMap = nlohmann::ordered_map<std::string, Engine::Ref<StandPointBehaviour>>;

    // Set in the scene.
    Engine::Ref<Engine::Transform> CameraTrans;
    Engine::Ref<Engine::Transform> DoorParent;
    std::shared_ptr<Engine::Prefab> DoorTemplate;
    StandPointMode CurrentMode = StandPointMode::VRPreview;
    Engine::Vector3 DoorScale = Engine::Vector3::One();

    static constexpr float mCardboardComfortableDistance = 2.5f;

    void CreateSpot(const MarkerList& list, const PointTitleFunction& funcGetPointTitle);
    void InstantiateStandPoint(StandPointMode mode, Engine::Vector3 startPos, const MarkerList& list,
                               const PointTitleFunction& funcGetPointTitle);
    void Release();

    // The badges shown, or none when torn down.
    const std::optional<MarkerMap>& Markers() const { return mMapInstance; }
    StandPointBehaviour* GetExistantMarker(const std::string& uid) const;
    StandPointBehaviour* CreateEditorMarker();
    void SetInteraction(bool value);
    void SetViewItemDragState(bool value, const StandPointData::Ptr& editData);

private:
    Engine::SceneObject* MakeBadge();

    std::optional<MarkerMap> mMapInstance;
};

}  // namespace Quorvane::Module::StandPoint
