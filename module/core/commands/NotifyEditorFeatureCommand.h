/*
 * Pairs the feature to open with the UID of a panorama; both are set at construction and have no
 * setters.
 */
#pragma once
// Opens one feature of the marker editor.

#include <string>

#include "module/core/BaseEvent.h"
#include "module/editor/MarkerEditor.h"

class NotifyEditorFeatureCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorFeatureCommand(std::string currentPanoramaUID,
                               Quorvane::Module::StandPoint::MarkerEditor::Feature currentFeature)
        : mCurrentPanoramaUID(std::move(currentPanoramaUID)), mCurrentFeature(currentFeature)
    {
    }

    // Refers to the event's own string: copy it if it must outlive the event.
    const std::string& CurrentPanoramaUID() const { return mCurrentPanoramaUID; }
    Quorvane::Module::StandPoint::MarkerEditor::Feature CurrentFeature() const { return mCurrentFeature; }

private:
    std::string mCurrentPanoramaUID;
    Quorvane::Module::StandPoint::MarkerEditor::Feature mCurrentFeature;
};
