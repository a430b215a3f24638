#pragma once
// Confirms a hotspot's arrival angle.

#include "module/core/BaseEvent.h"

class NotifyEditorSaveNextPanoramaAngleCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorSaveNextPanoramaAngleCommand() = default;
};
