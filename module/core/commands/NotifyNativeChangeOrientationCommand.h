/*
 * Carries the orientation as free text, not an enum, so sender and reader must agree on the
 * spelling.
 */
#pragma once
// Tells the host about an orientation change.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyNativeChangeOrientationCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyNativeChangeOrientationCommand(std::string orientation)
        : mOrientation(std::move(orientation))
    {
    }

    const std::string& Orientation() const { return mOrientation; }

private:
    std::string mOrientation;
};
