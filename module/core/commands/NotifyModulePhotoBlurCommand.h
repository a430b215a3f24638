/*
 * Holds the picture's path, not its pixels; nothing here checks that the file exists.
 */
#pragma once
// A saved picture to re-render in place.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyModulePhotoBlurCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyModulePhotoBlurCommand(std::string dataPath) : mDataPath(std::move(dataPath)) {}

    const std::string& DataPath() const { return mDataPath; }

private:
    std::string mDataPath;
};
