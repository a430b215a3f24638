#pragma once
// Tells the host the module is ready.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyNativeInitialCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyNativeInitialCommand(std::string message) : mMessage(std::move(message)) {}

    const std::string& Message() const { return mMessage; }

private:
    std::string mMessage;
};
