#pragma once
// Opens the curved menu in the headset view.

#include "module/core/BaseEvent.h"

class NotifyVRControllerInitialCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyVRControllerInitialCommand() = default;
};
