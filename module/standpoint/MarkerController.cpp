/*
 * Moves the view from one panorama to the next when the mediator reports that a point marker was
 * followed. The handler takes the next panorama's id from the marker record, looks up its markers
 * and puts them in the container of the given mode. It then queues the new id for the main
 * controller and passes it to the sticker, and ends by showing the picture at the panorama's path.
 * Initalize must have run before such reports are heard.
 */
#include "module/standpoint/MarkerController.h"

#include <string>

#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyMainControllerUpdatePanoramaUIDCommand.h"
#include "module/panorama/PanoramaSephere.h"
#include "module/standpoint/StandPointEventMediator.h"
#include "module/standpoint/StickerController.h"

using Quorvane::Module::StandPoint::StandPointData;
using Quorvane::Module::StandPoint::StandPointEventMediator;
using Quorvane::Module::StandPoint::StandPointMode;
using Quorvane::Module::StandPoint::StandPointViewer;

void MarkerController::Initalize()
{
    StandPointEventMediator::Instance()->OnMarkerPointNeedToChangePanoramaEvent.Add(
        this, "OnReceiveChangePanoramaAndMarker",
        [this](StandPointMode mode, StandPointData::Ptr data, StandPointViewer* viewer) {
            OnReceiveChangePanoramaAndMarker(mode, data, viewer);
        });
}

void MarkerController::Create(StandPointMode mode, const MarkerList& markers)
{
    switch (mode)
    {
        case StandPointMode::InGlass:
            mCurrentViewer = mMarkerViewerVR;
            break;
        case StandPointMode::VRPreview:
            mCurrentViewer = mMarkerViewerPreview;
            break;
        // Any mode other than the headset and the flat preview uses the editor container.
        default:
            mCurrentViewer = mMarkerViewerEditor;
            break;
    }
    // The choice above is remembered even if the scene reference is empty; then no badges are
    // made.
    if (StandPointViewer* viewer = mCurrentViewer.Get())
    {
        viewer->CreateSpot(markers, [](const std::string&) { return std::string(); });
    }
}

void MarkerController::Release()
{
    // The current viewer is left as it was, so GetCurrentViewer still returns the container chosen
    // last.
    for (const auto& viewer : {mMarkerViewerEditor, mMarkerViewerPreview, mMarkerViewerVR})
    {
        if (StandPointViewer* container = viewer.Get())
        {
            container->Release();
        }
    }
}

void MarkerController::OnReceiveChangePanoramaAndMarker(StandPointMode mode, const StandPointData::Ptr& data,
                                                        StandPointViewer* /*viewer*/)
{
    if (data == nullptr)
    {
        return;
    }
    std::string uid = data->NextPanoID().value_or("");
    MainModel* model = MainModel::Instance();
    MainModel::MarkerListPtr markers = model->GetMarkers(uid);
    // A panorama without a marker list still goes through Create with an empty one, so the
    // container is told about the change too.
    Create(mode, markers != nullptr ? *markers : MarkerList{});
    Quorvane::Module::EventRelative::EventManager::Instance()->QueueEvent(
        std::make_shared<NotifyMainControllerUpdatePanoramaUIDCommand>(uid));
    StickerController::Instance()->Initialize(uid);
    Quorvane::Module::Panorama::PanoramaSephere::Instance()->OutputPanorama(model->GetPanoramaPath(uid));
}
