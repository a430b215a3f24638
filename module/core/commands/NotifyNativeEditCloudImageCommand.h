#pragma once
// Asks the host to edit the current panorama of a stored building.

#include <nlohmann/json.hpp>
#include <string>

#include "module/core/BaseEvent.h"

class NotifyNativeEditCloudImageCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    // Kept as the map the host receives: {"currentPanoId": ..., "buildingsData": ...}; the
    // building comes already written in its JSON form.
    NotifyNativeEditCloudImageCommand(const std::string& currentPanoId,
                                      const nlohmann::ordered_json& buildingsData)
    {
        mData["currentPanoId"] = currentPanoId;
        mData["buildingsData"] = buildingsData;
    }

    const nlohmann::ordered_json& Data() const { return mData; }

private:
    nlohmann::ordered_json mData = nlohmann::ordered_json::object();
};
