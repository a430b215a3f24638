/*
 * Hands over a reference to a marker's scene component; unlike NotifyEditorClickMarkerCommand it
 * carries no separate data pointer.
 */
#pragma once
// The marker the editor works on.

#include "engine/scene/Ref.h"
#include "module/core/BaseEvent.h"

namespace Quorvane::Module::StandPoint {
class StandPointData;
class StandPointBehaviour;
}  // namespace Quorvane::Module::StandPoint

class NotifyEditorUpdateDataReferenceCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyEditorUpdateDataReferenceCommand(
        Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointBehaviour> marker)
        : mMarker(std::move(marker))
    {
    }

    const Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointBehaviour>& Marker() const
    {
        return mMarker;
    }

private:
    // May be empty, since the constructor takes the Ref without a check; test it before use.
    Quorvane::Engine::Ref<Quorvane::Module::StandPoint::StandPointBehaviour> mMarker;
};
