/*
 * Looks once per call through the scene of its own object and keeps what it finds for Circle and
 * Raycaster to hand out.
 */
#include "module/vr/VRResourcesSearcher.h"

#include "engine/runtime/Log.h"
#include "module/vr/VRResourcesTarget.h"

namespace Quorvane::Module::VR {

using namespace Engine;

void VRResourcesSearcher::SearchResourcesAboutInGlass()
{
    Scene& scene = GetSceneObject().GetScene();
    mRaycaster = scene.FindComponent<VREyeRaycaster>();
    for (VRResourcesTarget* target : scene.FindComponents<VRResourcesTarget>())
    {
        // The first matching target wins; with none, mCircle keeps what an earlier call stored.
        if (target->TargetType() == VRResourcesTarget::SearchType::CurvedUICircle)
        {
            Log::Info("[StandPointGazeEvent.TurnOn] Find our target successfully.");
            mCircle = target->GetSceneObject().GetComponent<Image>();
            break;
        }
    }
}

}  // namespace Quorvane::Module::VR
