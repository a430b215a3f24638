/*
 * Carries the profile as raw JSON text; it is not parsed here, so invalid text is stored just the
 * same.
 */
#pragma once
// A new user profile for the model.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyModuleRefreshProfileCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyModuleRefreshProfileCommand(std::string newProfileJSON)
        : mNewProfileJSON(std::move(newProfileJSON))
    {
    }

    const std::string& NewProfileJSON() const { return mNewProfileJSON; }

private:
    std::string mNewProfileJSON;
};
