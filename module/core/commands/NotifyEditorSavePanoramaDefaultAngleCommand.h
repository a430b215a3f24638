#pragma once
// Saves the panorama's default viewing angle.

#include "module/core/BaseEvent.h"

class NotifyEditorSavePanoramaDefaultAngleCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorSavePanoramaDefaultAngleCommand() = default;
};
