#pragma once
// A group cell of the headset panorama page: one room category, titled with its localized name,
// holding one panorama button per panorama of that category (five to a column).

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "module/vr/VRCellBaseController.h"

namespace Quorvane::Module::VR {

class VRCellPanoramaGroupController : public VRCellBaseController
{
public:
    struct Entry
    {
        std::string Category;
        std::string Path;
    };

    static constexpr int mButtonsPerColumn = 5;
    static constexpr float mColumnWidth = 120.0f;
    static constexpr float mExtraWidth = 10.0f;

    // Set in the scene.
    std::shared_ptr<Engine::Prefab> RectButtonTemplate;
    Engine::Ref<Engine::SceneObject> RoomListGobj;

    // Rebuilds the panorama buttons for the panoramas of one category.
    void SetThumbnail(const std::vector<Entry>& roomList);
    void SetBackgroundColor(Engine::Color color) override;
    void SetTitleText(const std::string& text) override;

    static float GroupWidth(int panoramaCount);
};

}  // namespace Quorvane::Module::VR
