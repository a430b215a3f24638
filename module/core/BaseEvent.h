#pragma once
// Base of every command on the event bus. Commands are small records made by their sender,
// owned by the bus until delivered, and delivered to the listeners of their exact type.

#include <string>

namespace Quorvane::Module::EventRelative {

class BaseEvent
{
public:
    virtual ~BaseEvent() = default;
};

// The command's type name as the bus logs it ("NotifyModuleBackCommand").
std::string EventTypeName(const BaseEvent& event);

}  // namespace Quorvane::Module::EventRelative
