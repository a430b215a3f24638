#pragma once
// A building cell of the headset menu: the building's name, its cover picture and a gaze button
// that opens the building's panorama page.

#include <memory>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "module/vr/VRCellBaseController.h"
#include "module/vr/VRGazeEvent.h"

namespace Quorvane::Module::VR {

class VRCellBuildingController : public VRCellBaseController
{
public:
    // Set in the scene: the image showing the cover and the gaze button.
    Engine::Ref<Engine::Image> mThumbnail;
    Engine::Ref<VRGazeEvent> mButton;

    // When the gaze button fires, queues the building-cell click with both names.
    void InitializeButtonEvent(const std::string& folderName, const std::string& buildingName);
    void SetBackgroundColor(Engine::Color color) override;
    void SetTitleText(const std::string& text) override;
    // Shows the downloaded cover; none clears it.
    void SetCover(std::shared_ptr<Engine::Texture2D> texture);
};

}  // namespace Quorvane::Module::VR
