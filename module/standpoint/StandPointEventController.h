#pragma once
// Listens to badge clicks and hands each to a new receiver for the marker's kind (one frame
// later), and turns the camera rigs to a stored rotation whenever a panorama is entered; a rig
// turn releases the receiver of the last click, which closes its card.

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "module/core/Singleton.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointEventReceiverBase.h"
#include "module/standpoint/StandPointEventResourcesWrapper.h"
#include "module/standpoint/StandPointMode.h"
#include "module/standpoint/StandPointUserMenuTag.h"
#include "module/standpoint/StandPointViewer.h"

class StandPointEventController : public Singleton<StandPointEventController>
{
public:
    // Scene references.
    Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointViewer> ViewerVRPreview;
    Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointViewer> ViewerInGlass;
    Quorvane::Engine::Ref<Quorvane::Engine::Transform> CameraRootCurvedUI;
    Quorvane::Engine::Ref<Quorvane::Engine::Transform> CameraRootPreviewUI;
    Quorvane::Engine::Ref<Quorvane::Engine::Transform> CameraHeadRotation;
    Quorvane::Engine::Ref<Quorvane::Engine::Transform> CurvedUIRoot;
    Quorvane::Engine::Ref<Quorvane::Engine::Transform> OverlayUINote;
    Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointUserMenuTag> OverlayUITag;

    void Initialize();
    void Release();
    void OnItemClickedEventListender(Quorvane::Module::StandPoint::StandPointMode mode,
                                     Quorvane::Module::StandPoint::StandPointBehaviour* behaviour,
                                     Quorvane::Module::StandPoint::StandPointData::Ptr point);
    // Turns the rig of the mode to a rotation stored in the web viewer's frame.
    void UpdateCameraRotation(Quorvane::Module::StandPoint::StandPointMode mode,
                              Quorvane::Engine::Vector3 unconvertedRotation, bool isDefault);
    // Releases the receiver, resets both rigs and gives the mode's rig these Euler angles as they are.
    void UpdateCameraRotationSimply(Quorvane::Module::StandPoint::StandPointMode mode,
                                    Quorvane::Engine::Vector3 angle);

    // The receiver of the last click, none after a rig turn; the resources, none before the first click.
    const std::shared_ptr<Quorvane::Module::StandPoint::StandPointEventReceiverBase>& GetReceiver() const
    {
        return mReceiver;
    }
    const std::shared_ptr<Quorvane::Module::StandPoint::StandPointEventResourcesWrapper>& GetResources() const
    {
        return mResources;
    }

private:
    Quorvane::Engine::Task<> DispatchClick(
        Quorvane::Module::StandPoint::StandPointMode mode,
        Quorvane::Module::StandPoint::StandPointBehaviour::BehaviourType kind,
        Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointBehaviour> behaviour,
        Quorvane::Module::StandPoint::StandPointData::Ptr point);
    void ResetAllRigs();

    std::shared_ptr<Quorvane::Module::StandPoint::StandPointEventResourcesWrapper> mResources;
    std::shared_ptr<Quorvane::Module::StandPoint::StandPointEventReceiverBase> mReceiver;
};
