#pragma once
// The host's back key; the message is not read.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyModuleBackCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyModuleBackCommand(std::string message) : mMessage(std::move(message)) {}

    const std::string& Message() const { return mMessage; }

private:
    std::string mMessage;
};
