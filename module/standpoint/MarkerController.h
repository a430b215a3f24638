#pragma once
// Fills the badge container of a mode with a panorama's markers and, when a point marker is
// followed, moves the whole view to the next panorama: its markers, the main controller's
// current panorama, the branding sticker and the panorama picture.

#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "module/core/Singleton.h"
#include "module/standpoint/StandPointData.h"
#include "module/standpoint/StandPointMode.h"
#include "module/standpoint/StandPointViewer.h"

class MarkerController : public Singleton<MarkerController>
{
public:
    using MarkerList = std::vector<Quorvane::Module::StandPoint::StandPointData::Ptr>;

    enum class SplitPart
    {
        Name = 0,
        Category = 1,
        UID = 2,
        Last = 3,
    };

    // Scene references: the containers of the flat preview, the headset and the editor.
    Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointViewer> mMarkerViewerPreview;
    Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointViewer> mMarkerViewerVR;
    Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointViewer> mMarkerViewerEditor;

    void Initalize();
    // The container of the mode shows these markers (point markers with an empty label).
    void Create(Quorvane::Module::StandPoint::StandPointMode mode, const MarkerList& markers);
    // Empties the editor, preview and headset containers, in that order.
    void Release();
    void OnReceiveChangePanoramaAndMarker(Quorvane::Module::StandPoint::StandPointMode mode,
                                          const Quorvane::Module::StandPoint::StandPointData::Ptr& data,
                                          Quorvane::Module::StandPoint::StandPointViewer* viewer);

    // The container filled last (none before the first Create).
    Quorvane::Module::StandPoint::StandPointViewer* GetCurrentViewer() const { return mCurrentViewer.Get(); }

private:
    Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointViewer> mCurrentViewer;
};
