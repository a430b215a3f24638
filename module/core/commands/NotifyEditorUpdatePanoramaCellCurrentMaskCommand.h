#pragma once
// Every editor thumbnail cell refreshes its current-panorama mask.

#include "module/core/BaseEvent.h"

class NotifyEditorUpdatePanoramaCellCurrentMaskCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorUpdatePanoramaCellCurrentMaskCommand() = default;
};
