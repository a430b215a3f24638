#pragma once
// Saves the edited markers.

#include "module/core/BaseEvent.h"

class NotifyEditorSaveMarkerCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorSaveMarkerCommand() = default;
};
