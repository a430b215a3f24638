/*
 * Carries a target editor state together with a leave flag; both are set at construction and have
 * no setters.
 */
#pragma once
// Moves the marker editor to another state.

#include "module/core/BaseEvent.h"
#include "module/editor/MarkerEditor.h"

class NotifyEditorChangeStateCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    // The two values are stored independently: nothing here checks that the flag agrees with the
    // state.
    NotifyEditorChangeStateCommand(bool isLeaveEditorMode,
                                   Quorvane::Module::StandPoint::MarkerEditor::State nextState)
        : mIsLeaveEditorMode(isLeaveEditorMode), mNextState(nextState)
    {
    }

    bool IsLeaveEditorMode() const { return mIsLeaveEditorMode; }
    Quorvane::Module::StandPoint::MarkerEditor::State NextState() const { return mNextState; }

private:
    bool mIsLeaveEditorMode;
    Quorvane::Module::StandPoint::MarkerEditor::State mNextState;
};
