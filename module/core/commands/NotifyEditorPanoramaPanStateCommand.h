#pragma once
// The pan controller's phase, for the editor.

#include "module/core/BaseEvent.h"
#include "module/panorama/PanoramaPanController.h"

class NotifyEditorPanoramaPanStateCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorPanoramaPanStateCommand() = default;
    explicit NotifyEditorPanoramaPanStateCommand(PanoramaPanController::PanState state) : CurrentState(state)
    {
    }

    // A public field: the pan controller re-queues one instance with the phase of the moment.
    PanoramaPanController::PanState CurrentState = PanoramaPanController::PanState::Begin;
};
