/*
 * Carries the key as free text; an empty or unknown key is accepted here and reaches the reader
 * unchanged.
 */
#pragma once
// The host's orientation key.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyModuleSetScreenOrientation : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyModuleSetScreenOrientation(std::string orientationKey)
        : mOrientationKey(std::move(orientationKey))
    {
    }

    const std::string& OrientationKey() const { return mOrientationKey; }

private:
    std::string mOrientationKey;
};
