/*
 * Takes the floor plan's path once, at construction, and lets listeners read it by const
 * reference; the path is not checked here.
 */
#pragma once
// A floor plan file is ready.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyNativeExportFloorPlanFinishedCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyNativeExportFloorPlanFinishedCommand(std::string floorPlanPath)
        : mFloorPlanPath(std::move(floorPlanPath))
    {
    }

    const std::string& FloorPlanPath() const { return mFloorPlanPath; }

private:
    std::string mFloorPlanPath;
};
