#include "module/standpoint/StandPointEventController.h"

#include "engine/math/Quaternion.h"
#include "module/standpoint/StandPointHelper.h"

using Quorvane::Engine::Quaternion;
using Quorvane::Engine::Transform;
using Quorvane::Engine::Vector3;
using Quorvane::Module::StandPoint::StandPointHelper;
using Quorvane::Module::StandPoint::StandPointMode;

void StandPointEventController::Initialize()
{
    // Badge clicks arrive through the marker mediator, which is not built yet.
}

void StandPointEventController::UpdateCameraRotation(StandPointMode mode, Vector3 unconvertedRotation,
                                                     bool isDefault)
{
    Transform* rig = mode == StandPointMode::InGlass ? CameraRootCurvedUI.Get() : CameraRootPreviewUI.Get();
    Vector3 head = isDefault || !CameraHeadRotation ? Vector3::Zero() : CameraHeadRotation->GetLocalEulerAngles();
    // Resetting the rigs also releases the receiver of the last click, once receivers exist.
    if (Transform* curved = CameraRootCurvedUI.Get())
    {
        curved->SetLocalRotation(Quaternion::Identity());
    }
    if (Transform* preview = CameraRootPreviewUI.Get())
    {
        preview->SetLocalRotation(Quaternion::Identity());
        StandPointHelper::ResetPreviewCameraRoot(preview);
    }
    if (rig != nullptr)
    {
        StandPointHelper::CorrectRotationOffsetByThirdParty(head, unconvertedRotation, rig, mode);
    }
}
