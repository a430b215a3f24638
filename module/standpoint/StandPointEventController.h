#pragma once
// Listens to badge clicks and dispatches them to a receiver per marker kind, and turns the
// camera rigs to a stored rotation whenever a panorama is entered.
//
// Not built yet: the click dispatch (mediator, receivers, cards). The rig turn is complete.

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "module/core/Singleton.h"
#include "module/standpoint/StandPointMode.h"

class StandPointEventController : public Singleton<StandPointEventController>
{
public:
    // Scene references: the yaw rigs of the headset and flat cameras, the head-tracked transform.
    Quorvane::Engine::Ref<Quorvane::Engine::Transform> CameraRootCurvedUI;
    Quorvane::Engine::Ref<Quorvane::Engine::Transform> CameraRootPreviewUI;
    Quorvane::Engine::Ref<Quorvane::Engine::Transform> CameraHeadRotation;

    void Initialize();
    // Turns the rig of the mode to a rotation stored in the web viewer's frame.
    void UpdateCameraRotation(Quorvane::Module::StandPoint::StandPointMode mode,
                              Quorvane::Engine::Vector3 unconvertedRotation, bool isDefault);
};
