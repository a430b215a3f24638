#pragma once
// Closes the curved menu when leaving the headset view.

#include "module/core/BaseEvent.h"

class NotifyVRControllerReleaseCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyVRControllerReleaseCommand() = default;
};
