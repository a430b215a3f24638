#include "module/standpoint/MarkerController.h"

using Quorvane::Module::StandPoint::StandPointMode;

void MarkerController::Initalize()
{
    // Following a point marker listens to the marker mediator, which is not built yet.
}

void MarkerController::Create(StandPointMode mode, MarkerList markers)
{
    switch (mode)
    {
        case StandPointMode::InGlass:
            mCurrentViewer = mMarkerViewerVR;
            break;
        case StandPointMode::VRPreview:
            mCurrentViewer = mMarkerViewerPreview;
            break;
        default:
            mCurrentViewer = mMarkerViewerEditor;
            break;
    }
    mCurrentMode = mode;
    // The badges themselves are drawn by the container (StandPointViewer), not built yet.
    mShownMarkers = std::move(markers);
}

void MarkerController::Release()
{
    mCurrentViewer.Reset();
    mShownMarkers.clear();
}
