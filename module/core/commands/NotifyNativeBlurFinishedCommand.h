/*
 * Carries the picture's path as the sender gave it, without touching the file itself.
 */
#pragma once
// The re-rendered picture is written.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyNativeBlurFinishedCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyNativeBlurFinishedCommand(std::string photoPath) : mPhotoPath(std::move(photoPath)) {}

    const std::string& PhotoPath() const { return mPhotoPath; }

private:
    std::string mPhotoPath;
};
