/*
 * Carries a panorama's UID and its path as two separate strings.
 */
#pragma once
// A panorama cell was chosen in the headset menu.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyInGlassOnClickPanoramaCellCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    // Both parameters have the same type, so swapped arguments still compile: the UID comes first.
    NotifyInGlassOnClickPanoramaCellCommand(std::string panoramaUID, std::string panoramaPath)
        : mPanoramaUID(std::move(panoramaUID)), mPanoramaPath(std::move(panoramaPath))
    {
    }

    const std::string& PanoramaUID() const { return mPanoramaUID; }
    const std::string& PanoramaPath() const { return mPanoramaPath; }

private:
    std::string mPanoramaUID;
    std::string mPanoramaPath;
};
