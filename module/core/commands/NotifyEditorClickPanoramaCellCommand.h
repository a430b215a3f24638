/*
 * Pairs a panorama UID with a flag telling whether a marker is being edited.
 */
#pragma once
// A panorama cell of the editor's selector was tapped.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyEditorClickPanoramaCellCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    NotifyEditorClickPanoramaCellCommand(bool isEditingAnyMarker, std::string currentPanoramaUID)
        : mIsEditingAnyMarker(isEditingAnyMarker), mCurrentPanoramaUID(std::move(currentPanoramaUID))
    {
    }

    bool IsEditingAnyMarker() const { return mIsEditingAnyMarker; }
    const std::string& CurrentPanoramaUID() const { return mCurrentPanoramaUID; }

private:
    // A snapshot taken when the event is built: it does not follow later changes in the editor.
    bool mIsEditingAnyMarker;
    std::string mCurrentPanoramaUID;
};
