#pragma once
// Finds, when the headset markers are built, the gaze raycaster and the gaze ring image of the
// scene, so gaze buttons can drive the ring.

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "module/core/Singleton.h"
#include "module/vr/VREyeRaycaster.h"

namespace Quorvane::Module::VR {

class VRResourcesSearcher : public Singleton<VRResourcesSearcher>
{
public:
    Engine::Image* Circle() const { return mCircle.Get(); }
    VREyeRaycaster* Raycaster() const { return mRaycaster.Get(); }

    void SearchResourcesAboutInGlass();

private:
    Engine::Ref<Engine::Image> mCircle;
    Engine::Ref<VREyeRaycaster> mRaycaster;
};

}  // namespace Quorvane::Module::VR
