/*
 * Turns marker clicks into receivers and keeps the two camera rigs in step with the current
 * panorama. A click arrives through the mediator, the handler builds the shared resources if there
 * are none yet, and a task makes and runs the receiver on the next frame. mReceiver links the two
 * halves: DispatchClick fills it, and both rotation updates empty it through ResetAllRigs before
 * they turn a rig. Clicks are heard only between Initialize and Release.
 */
#include "module/standpoint/StandPointEventController.h"

#include "engine/math/Quaternion.h"
#include "module/standpoint/StandPointEventMediator.h"
#include "module/standpoint/StandPointEventReceiverFactory.h"
#include "module/standpoint/StandPointHelper.h"

using Quorvane::Engine::Quaternion;
using Quorvane::Engine::Transform;
using Quorvane::Engine::Vector3;
using Quorvane::Module::StandPoint::StandPointBehaviour;
using Quorvane::Module::StandPoint::StandPointData;
using Quorvane::Module::StandPoint::StandPointEventMediator;
using Quorvane::Module::StandPoint::StandPointEventReceiverFactory;
using Quorvane::Module::StandPoint::StandPointEventResourcesWrapper;
using Quorvane::Module::StandPoint::StandPointHelper;
using Quorvane::Module::StandPoint::StandPointMode;

namespace {

// Add and Remove are given the same owner and name, so both have to use this constant.
constexpr const char* kClickListener = "OnItemClickedEventListender";

}  // namespace

void StandPointEventController::Initialize()
{
    StandPointEventMediator::Instance()->OnBtnClicked.Add(
        this, kClickListener,
        [this](StandPointMode mode, StandPointBehaviour* behaviour, StandPointData::Ptr point) {
            OnItemClickedEventListender(mode, behaviour, std::move(point));
        });
}

void StandPointEventController::Release()
{
    StandPointEventMediator::Instance()->OnBtnClicked.Remove(this, kClickListener);
}

void StandPointEventController::OnItemClickedEventListender(StandPointMode mode,
                                                            StandPointBehaviour* behaviour,
                                                            StandPointData::Ptr point)
{
    // Built on the first click and reused afterwards, so the scene references are read once, at
    // that moment.
    if (mResources == nullptr)
    {
        mResources = std::make_shared<StandPointEventResourcesWrapper>();
        mResources->SetPointResources(ViewerInGlass.Get(), ViewerVRPreview.Get(), CameraRootCurvedUI.Get(),
                                      CameraRootPreviewUI.Get());
        mResources->SetNoteAndTagResources(OverlayUINote.Get(), OverlayUITag.Get());
        mResources->SetCurvedUIRoot(CurvedUIRoot.Get());
        mResources->DownloadVRModeResources(GetSceneObject().GetScene());
    }
    // Read before the frame wait, while the pointer is still the one the event delivered. A null
    // behaviour gives Invalid, which the factory answers with the null receiver.
    StandPointBehaviour::BehaviourType kind =
        behaviour != nullptr ? behaviour->CurrentKind() : StandPointBehaviour::BehaviourType::Invalid;
    StartTask(DispatchClick(mode, kind, behaviour, std::move(point)));
}

// Parameters are held by value because the coroutine goes on after its caller has returned.
Quorvane::Engine::Task<> StandPointEventController::DispatchClick(
    StandPointMode mode, StandPointBehaviour::BehaviourType kind,
    Quorvane::Engine::Ref<StandPointBehaviour> behaviour, StandPointData::Ptr point)
{
    co_await Quorvane::Engine::NextFrame{};
    // Stored before it runs: a point receiver in the headset turns the rig during its first steps,
    // and ResetAllRigs must then find this receiver to release.
    mReceiver = StandPointEventReceiverFactory::GetReceiver(kind);
    // Keeps the receiver alive through its own first steps, which may replace it.
    std::shared_ptr<Quorvane::Module::StandPoint::StandPointEventReceiverBase> receiver = mReceiver;
    receiver->InitializeThenExecute(mode, mResources, behaviour.Get(), point);
}

void StandPointEventController::ResetAllRigs()
{
    // Moved to a local first, so mReceiver is already empty while Release runs and a nested call
    // would not release it twice.
    if (std::shared_ptr<Quorvane::Module::StandPoint::StandPointEventReceiverBase> receiver =
            std::move(mReceiver))
    {
        mReceiver = nullptr;
        receiver->Release();
    }
    if (Transform* curved = CameraRootCurvedUI.Get())
    {
        curved->SetLocalRotation(Quaternion::Identity());
    }
    if (Transform* preview = CameraRootPreviewUI.Get())
    {
        preview->SetLocalRotation(Quaternion::Identity());
        StandPointHelper::ResetPreviewCameraRoot(preview);
    }
}

void StandPointEventController::UpdateCameraRotation(StandPointMode mode, Vector3 unconvertedRotation,
                                                     bool isDefault)
{
    // InGlass picks the curved rig; both other modes fall to the preview rig.
    Transform* rig = mode == StandPointMode::InGlass ? CameraRootCurvedUI.Get() : CameraRootPreviewUI.Get();
    // Taken before the rigs are reset, so the helper gets the head angles as they were on entry; a
    // default view or a missing head transform counts as zero.
    Vector3 head =
        isDefault || !CameraHeadRotation ? Vector3::Zero() : CameraHeadRotation->GetLocalEulerAngles();
    ResetAllRigs();
    if (rig != nullptr)
    {
        StandPointHelper::CorrectRotationOffsetByThirdParty(head, unconvertedRotation, rig, mode);
    }
}

void StandPointEventController::UpdateCameraRotationSimply(StandPointMode mode, Vector3 angle)
{
    ResetAllRigs();
    Transform* rig = mode == StandPointMode::InGlass ? CameraRootCurvedUI.Get() : CameraRootPreviewUI.Get();
    if (rig != nullptr)
    {
        // No head angles or conversion go in here: (0, 90, 0) is set as exactly those local
        // angles.
        rig->SetLocalEulerAngles(angle);
    }
}
