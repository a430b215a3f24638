#pragma once
// Asks the host to edit the picture (outside the preview entry).

#include "module/core/BaseEvent.h"

class NotifyNativeEditImageCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyNativeEditImageCommand() = default;
};
