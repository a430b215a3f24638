/*
 * Carries one panorama UID, moved in at construction; the getter's reference is valid no longer
 * than the event.
 */
#pragma once
// The panorama now on screen.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyMainControllerUpdatePanoramaUIDCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyMainControllerUpdatePanoramaUIDCommand(std::string panoUID) : mPanoUID(std::move(panoUID))
    {
    }

    const std::string& PanoUID() const { return mPanoUID; }

private:
    std::string mPanoUID;
};
