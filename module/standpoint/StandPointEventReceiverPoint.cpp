/*
 * Follows a hotspot instead of opening a card: both modes run RefreshUIView, which turns the rig,
 * releases the viewer and then raises the panorama event.
 */
#include "module/standpoint/StandPointEventReceiverPoint.h"

#include "module/standpoint/StandPointEventController.h"
#include "module/standpoint/StandPointEventMediator.h"

namespace Quorvane::Module::StandPoint {

void StandPointEventReceiverPoint::RefreshUIView(Engine::Transform* /*menuRoot*/)
{
    if (mItemData == nullptr)
    {
        return;
    }
    // Keeps this receiver alive while the rig turn releases it.
    std::shared_ptr<StandPointEventReceiverBase> self = shared_from_this();
    // Releases this very receiver through ResetAllRigs. No card was opened, so mTweener is empty
    // and no close animation plays.
    StandPointEventController::Instance()->UpdateCameraRotation(mEventMode, mItemData->NextPanoRotation(),
                                                                false);
    StandPointViewer* viewer = nullptr;
    if (mResourcesGetter != nullptr)
    {
        viewer = mEventMode == StandPointMode::InGlass ? mResourcesGetter->ViewerInGlass()
                                                       : mResourcesGetter->ViewerVRPreview();
    }
    if (viewer != nullptr)
    {
        // Done before the event, so listeners get a viewer that is already released; without
        // resources they get null.
        viewer->Release();
    }
    StandPointEventMediator* mediator = StandPointEventMediator::Instance();
    if (mediator->OnMarkerPointNeedToChangePanoramaEvent.HasListeners())
    {
        mediator->OnMarkerPointNeedToChangePanoramaEvent.Invoke(mEventMode, mItemData, viewer);
    }
}

}  // namespace Quorvane::Module::StandPoint
