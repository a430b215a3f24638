/*
 * Carries a folder name and a building name as two separate strings.
 */
#pragma once
// A building cell was chosen in the headset menu.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyInGlassOnClickBuildingCellCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    // Both parameters have the same type, so swapped arguments still compile: the folder comes
    // first.
    NotifyInGlassOnClickBuildingCellCommand(std::string folderName, std::string buildingName)
        : mFolderName(std::move(folderName)), mBuildingName(std::move(buildingName))
    {
    }

    const std::string& FolderName() const { return mFolderName; }
    const std::string& BuildingName() const { return mBuildingName; }

private:
    std::string mFolderName;
    std::string mBuildingName;
};
