/*
 * Moves the marker data in as one ready string and hands it out by const reference, neither parsed
 * nor checked.
 */
#pragma once
// Marker data for the host to store.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyNativeSaveMarkerData : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyNativeSaveMarkerData(std::string markerData) : mMarkerData(std::move(markerData)) {}

    const std::string& MarkerData() const { return mMarkerData; }

private:
    std::string mMarkerData;
};
