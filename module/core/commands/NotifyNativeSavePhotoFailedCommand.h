#pragma once
// A saved picture could not be rewritten; the file at the path is as the host left it.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyNativeSavePhotoFailedCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyNativeSavePhotoFailedCommand(std::string photoPath, std::string reason)
        : mPhotoPath(std::move(photoPath)), mReason(std::move(reason))
    {
    }

    const std::string& PhotoPath() const { return mPhotoPath; }
    const std::string& Reason() const { return mReason; }

private:
    std::string mPhotoPath;
    std::string mReason;
};
