/*
 * Bundles a picture's path with a list of marker data, so both arrive in one event.
 */
#pragma once
// Enters the preview with a picture and its markers.

#include <memory>
#include <string>
#include <vector>

#include "module/core/BaseEvent.h"

namespace Quorvane::Module::StandPoint {
class StandPointData;
class StandPointBehaviour;
}  // namespace Quorvane::Module::StandPoint

class NotifyModulePhotoPickCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    // The vector becomes the event's own, but its elements stay shared with the sender: a change
    // to a marker's data shows on both sides.
    NotifyModulePhotoPickCommand(
        std::string panoPath,
        std::vector<std::shared_ptr<Quorvane::Module::StandPoint::StandPointData>> markers)
        : mPanoPath(std::move(panoPath)), mMarkers(std::move(markers))
    {
    }

    const std::string& PanoPath() const { return mPanoPath; }
    const std::vector<std::shared_ptr<Quorvane::Module::StandPoint::StandPointData>>& Markers() const
    {
        return mMarkers;
    }

private:
    std::string mPanoPath;
    std::vector<std::shared_ptr<Quorvane::Module::StandPoint::StandPointData>> mMarkers;
};
