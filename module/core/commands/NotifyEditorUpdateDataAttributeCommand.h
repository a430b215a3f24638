/*
 * Pairs an action with a type-erased value, so one event class serves attributes of different
 * types.
 */
#pragma once
// Changes one attribute of the marker being edited.

#include <any>

#include "module/core/BaseEvent.h"
#include "module/editor/MarkerEditor.h"

class NotifyEditorUpdateDataAttributeCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorUpdateDataAttributeCommand(
        Quorvane::Module::StandPoint::MarkerEditor::DataAction updateAction, std::any newAttribute)
        : mUpdateAction(updateAction), mNewAttribute(std::move(newAttribute))
    {
    }

    Quorvane::Module::StandPoint::MarkerEditor::DataAction UpdateAction() const { return mUpdateAction; }
    // The cast must name the exact stored type: a string literal passed in is held as const char*,
    // not std::string.
    const std::any& NewAttribute() const { return mNewAttribute; }

private:
    Quorvane::Module::StandPoint::MarkerEditor::DataAction mUpdateAction;
    std::any mNewAttribute;
};
