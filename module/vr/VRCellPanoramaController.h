#pragma once
// One panorama button of a headset menu group: the panorama's thumbnail and a gaze button that
// switches the stereo view to that panorama.

#include <string>

#include "engine/runtime/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "module/vr/VRGazeEvent.h"

namespace Quorvane::Module::VR {

class VRCellPanoramaController : public Engine::Behaviour
{
public:
    // Set in the scene.
    Engine::Ref<Engine::Image> mThumbnail;
    Engine::Ref<VRGazeEvent> mButton;

    void Initailize(const std::string& rawPath);
    Engine::Task<> DownloadThumbnailImage(std::string thumbnailUrl);
};

}  // namespace Quorvane::Module::VR
