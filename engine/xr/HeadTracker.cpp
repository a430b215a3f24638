/*
 * Reads the shared headset state afresh on each LateUpdate and writes only the local rotation, so
 * a parent's turning still adds to it.
 */
#include "engine/xr/HeadTracker.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/xr/XRSettings.h"

namespace Quorvane::Engine {

void HeadTracker::LateUpdate()
{
    if (XRSettings::IsRendering())
    {
        GetTransform().SetLocalRotation(Quaternion::Euler(XRSettings::GetHeadPose()));
    }
}

}  // namespace Quorvane::Engine
