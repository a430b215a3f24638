#pragma once
// Adds a marker in the view's centre.

#include "module/core/BaseEvent.h"

class NotifyEditorAddMarkerCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorAddMarkerCommand() = default;
};
