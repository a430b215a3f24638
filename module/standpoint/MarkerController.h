#pragma once
// Fills the badge container of a mode with a panorama's markers and, when a point marker is
// followed, moves the whole view to the next panorama.
//
// Not built yet: the badge containers (StandPointViewer) and the marker mediator's event. The
// controller chooses the container and keeps the markers it was asked to show there; drawing the
// badges and following a point marker come with those parts.

#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "module/core/Singleton.h"
#include "module/standpoint/StandPointData.h"
#include "module/standpoint/StandPointMode.h"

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
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mMarkerViewerPreview;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mMarkerViewerVR;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mMarkerViewerEditor;

    void Initalize();
    // The container of the mode shows these markers (point markers with an empty label).
    void Create(Quorvane::Module::StandPoint::StandPointMode mode, MarkerList markers);
    // Empties the editor, preview and headset containers, in that order.
    void Release();

    // The container filled last (none after Release) and what it was asked to show.
    Quorvane::Engine::SceneObject* GetCurrentViewer() const { return mCurrentViewer.Get(); }
    Quorvane::Module::StandPoint::StandPointMode GetCurrentMode() const { return mCurrentMode; }
    const MarkerList& GetShownMarkers() const { return mShownMarkers; }

private:
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mCurrentViewer;
    Quorvane::Module::StandPoint::StandPointMode mCurrentMode = Quorvane::Module::StandPoint::StandPointMode::VRPreview;
    MarkerList mShownMarkers;
};
