#pragma once
// The marker editor hands control back.

#include "module/core/BaseEvent.h"

class NotifyMainControllerLeaveEditorModeCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyMainControllerLeaveEditorModeCommand() = default;
};
