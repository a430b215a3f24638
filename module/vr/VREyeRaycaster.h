#pragma once
// The gaze ray: once a frame a ray from the eye camera along its forward direction finds the
// nearest collider; the object hit gets "OnPointerEnter" when nothing was hit before, else
// "OnPointerUpdate", and the last object hit gets "OnPointerExit" when the ray finds nothing.
// A hit on interface that takes no rays (a group that does not block them, its own or a
// parent's, or a graphic that is no ray target) skips the frame.

#include "engine/graphics/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Quorvane::Module::VR {

class VREyeRaycaster : public Engine::Behaviour
{
public:
    Engine::Transform* mCameraTrans = nullptr;
    Engine::Ref<Engine::Camera> mCamera;
    int mExclusionLayers = 0;
    bool mShowDebugRay = false;
    float mDebugRayLength = 5.0f;
    float mDebugRayDuration = 1.0f;
    float mRayLength = 500.0f;
    Engine::Ref<Engine::SceneObject> mLastHitItem;

    void EyeRaycast();
    void NotifyVREvent(bool isHit, const Engine::RaycastHit& hit);
    static bool IsCanvasGroupActive(const Engine::RaycastHit& hit);
    static bool IsGraphicActive(const Engine::RaycastHit& hit);

protected:
    void Update() override;
    // A ray that stops (the headset view left) no longer rests on anything: the last target hears
    // its exit, and the next stay starts with an enter.
    void OnDisable() override { NotifyVREvent(false, Engine::RaycastHit{}); }
};

}  // namespace Quorvane::Module::VR
