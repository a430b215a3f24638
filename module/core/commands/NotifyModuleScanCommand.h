#pragma once
// The host's scan entry; JSON with the profile.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyModuleScanCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyModuleScanCommand(std::string dataJSON) : mDataJSON(std::move(dataJSON)) {}

    const std::string& DataJSON() const { return mDataJSON; }

private:
    std::string mDataJSON;
};
