/*
 * Converts rotations and directions between the two frames, maps arrow icons to stored names and
 * back, and turns a camera rig to a stored rotation. It holds no state. The rig turn builds on the
 * rest: the stored angles pass through the Euler conversion, the yaw goes on the root, and the
 * camera below is then straightened so that the root alone decides the heading.
 */
#include "module/standpoint/StandPointHelper.h"

#include "engine/graphics/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "module/standpoint/StandPointData.h"

namespace Quorvane::Module::StandPoint {

using Engine::Log;
using Engine::Vector3;

// The formula undoes itself, which is why both directions share it: a yaw of 30 becomes 60, and 90
// - 60 gives 30 again. The result isn't wrapped, so a yaw of 200 comes out as -110. `origin` only
// labels the two log lines.
Vector3 StandPointHelper::ConvertEuler(const char* origin, Vector3 vector)
{
    Vector3 converted(vector.x, AFrameOffset - vector.y, vector.z);
    Log::Info(std::string("[StandPointHelper.") + origin +
              "] Before = " + StandPointData::FormatVector(vector));
    Log::Info(std::string("[StandPointHelper.") + origin +
              "] After = " + StandPointData::FormatVector(converted));
    return converted;
}

Vector3 StandPointHelper::EulerAngleAFrameToEngine(Vector3 vector)
{
    return ConvertEuler("EulerAngleAFrameToEngine", vector);
}

Vector3 StandPointHelper::EulerAngleEngineToAFrame(Vector3 vector)
{
    return ConvertEuler("EulerAngleEngineToAFrame", vector);
}

// With numbers, (1, 2, 3) becomes (-3, 2, -1), and a second pass restores (1, 2, 3). Length is
// kept, so a unit direction stays one.
Vector3 StandPointHelper::VectorAFrameToEngine(Vector3 vector) { return {-vector.z, vector.y, -vector.x}; }

Vector3 StandPointHelper::VectorEngineToAFrame(Vector3 vector) { return {-vector.z, vector.y, -vector.x}; }

std::string StandPointHelper::MarkerEditorIconTypeToServerData(MarkerEditorIcon icon)
{
    switch (icon)
    {
        case MarkerEditorIcon::LL:
            return std::string(mArrowLL);
        case MarkerEditorIcon::LT:
            return std::string(mArrowLT);
        case MarkerEditorIcon::TT:
            return std::string(mArrowTT);
        case MarkerEditorIcon::RT:
            return std::string(mArrowRT);
        case MarkerEditorIcon::RR:
            return std::string(mArrowRR);
        // An icon without a case of its own is stored under the default name.
        default:
            return std::string(mArrowDefault);
    }
}

MarkerEditorIcon StandPointHelper::ServerDataToMarkerEditorIconType(const std::optional<std::string>& text)
{
    if (!text)
    {
        return MarkerEditorIcon::Default;
    }
    if (*text == mArrowLL)
    {
        return MarkerEditorIcon::LL;
    }
    if (*text == mArrowLT)
    {
        return MarkerEditorIcon::LT;
    }
    if (*text == mArrowTT)
    {
        return MarkerEditorIcon::TT;
    }
    if (*text == mArrowRT)
    {
        return MarkerEditorIcon::RT;
    }
    if (*text == mArrowRR)
    {
        return MarkerEditorIcon::RR;
    }
    // The default name has no test above, so it ends here together with unknown texts; the
    // comparisons are exact and case-sensitive.
    return MarkerEditorIcon::Default;
}

void StandPointHelper::CorrectRotationOffsetByThirdParty(Vector3 rotHead, Vector3 rotUnconvert,
                                                         Engine::Transform* root, StandPointMode mode)
{
    if (root == nullptr)
    {
        Log::Error("[StandPointHelper.CorrectRotationOffsetByThirdParty] Root is null");
        return;
    }
    Vector3 rotation = EulerAngleAFrameToEngine(rotUnconvert);
    if (mode == StandPointMode::InGlass)
    {
        // The head's own yaw adds to the rig's, so it is taken off first: a stored yaw of 30
        // converts to 60, and with the head at 20 the root gets 40.
        rotation -= rotHead;
    }
    // Only the yaw is taken over; the camera keeps looking level.
    root->SetLocalRotation(Engine::Quaternion::Euler(0.0f, rotation.y, 0.0f));
    Log::Info("[StandPointHelper.CorrectRotationOffsetByThirdParty] Correct rotation = " +
              StandPointData::FormatVector(root->GetLocalEulerAngles()));
    // A rotation left on the camera would add to the yaw just set on the root.
    ResetPreviewCameraRoot(root);
}

void StandPointHelper::ResetPreviewCameraRoot(Engine::Transform* root)
{
    if (root == nullptr)
    {
        return;
    }
    if (Engine::Camera* camera = root->GetSceneObject().GetComponentInChildren<Engine::Camera>(true))
    {
        camera->GetTransform().SetLocalRotation(Engine::Quaternion::Identity());
    }
}

}  // namespace Quorvane::Module::StandPoint
