#include "module/vr/VREyeRaycaster.h"

#include "engine/runtime/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "module/vr/VRTrigger.h"

namespace Quorvane::Module::VR {

using namespace Engine;

void VREyeRaycaster::Update() { EyeRaycast(); }

void VREyeRaycaster::EyeRaycast()
{
    Transform* eye = mCameraTrans;
    if (eye == nullptr && mCamera.Get() != nullptr)
    {
        eye = &mCamera->GetTransform();
    }
    if (eye == nullptr)
    {
        return;
    }
    if (mShowDebugRay)
    {
        // A development aid: the desktop has no debug line drawing, so the ray is logged.
        Log::Info("[VREyeRaycaster.EyeRaycast] Debug ray from " + std::to_string(eye->GetPosition().x) +
                  ", " + std::to_string(eye->GetPosition().y) + ", " + std::to_string(eye->GetPosition().z));
    }
    RaycastHit hit;
    bool isHit =
        Physics::Raycast(Ray(eye->GetPosition(), eye->Forward()), hit, mRayLength, ~mExclusionLayers);
    if (isHit && (!IsCanvasGroupActive(hit) || !IsGraphicActive(hit)))
    {
        return;
    }
    NotifyVREvent(isHit, hit);
}

bool VREyeRaycaster::IsCanvasGroupActive(const RaycastHit& hit)
{
    // Groups pass their ray blocking down to their children, as they do for touches: the buttons
    // of a faded-out menu page stay out of the gaze's reach.
    return hit.object == nullptr || UiGroup::AllowsPointer(*hit.object);
}

bool VREyeRaycaster::IsGraphicActive(const RaycastHit& hit)
{
    if (hit.object == nullptr)
    {
        return true;
    }
    if (Image* image = hit.object->GetComponent<Image>())
    {
        return image->IsPointerTarget();
    }
    if (TextLabel* label = hit.object->GetComponent<TextLabel>())
    {
        return label->IsPointerTarget();
    }
    return true;
}

void VREyeRaycaster::NotifyVREvent(bool isHit, const RaycastHit& hit)
{
    if (isHit)
    {
        bool hadNone = mLastHitItem.Get() == nullptr;
        if (hit.object != nullptr)
        {
            mLastHitItem = hit.object;
            VRTrigger::SendNotice(*hit.object, hadNone ? "OnPointerEnter" : "OnPointerUpdate");
        }
        return;
    }
    if (SceneObject* last = mLastHitItem.Get())
    {
        VRTrigger::SendNotice(*last, "OnPointerExit");
        mLastHitItem = nullptr;
    }
}

}  // namespace Quorvane::Module::VR
