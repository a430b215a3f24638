/*
 * Passes the text on unparsed, so malformed JSON is not noticed until something reads it.
 */
#pragma once
// The remote branch JSON from the host.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyModuleChangeFirebaseBranchCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyModuleChangeFirebaseBranchCommand(std::string data) : mData(std::move(data)) {}

    const std::string& Data() const { return mData; }

private:
    std::string mData;
};
