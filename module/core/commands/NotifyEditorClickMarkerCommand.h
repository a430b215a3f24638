/*
 * Carries a marker's data and its scene component together, so a handler gets both from one event.
 */
#pragma once
// A marker was tapped while editing.

#include <memory>

#include "engine/scene/Ref.h"
#include "module/core/BaseEvent.h"

namespace Quorvane::Module::StandPoint {
// Declared, not included: the event holds only a shared_ptr and a Ref to these types.
class StandPointData;
class StandPointBehaviour;
}  // namespace Quorvane::Module::StandPoint

class NotifyEditorClickMarkerCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorClickMarkerCommand(
        std::shared_ptr<Quorvane::Module::StandPoint::StandPointData> markerData,
        Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointBehaviour> marker)
        : mMarkerData(std::move(markerData)), mMarker(std::move(marker))
    {
    }

    const std::shared_ptr<Quorvane::Module::StandPoint::StandPointData>& MarkerData() const
    {
        return mMarkerData;
    }
    const Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointBehaviour>& Marker() const
    {
        return mMarker;
    }

private:
    // Shared ownership keeps the data alive at least as long as the event.
    std::shared_ptr<Quorvane::Module::StandPoint::StandPointData> mMarkerData;
    // A Ref can be empty, so test it before reaching the component.
    Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointBehaviour> mMarker;
};
