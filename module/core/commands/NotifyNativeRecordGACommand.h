#pragma once
// An analytics event for the host to record (a JSON object).

#include <nlohmann/json.hpp>

#include "module/core/BaseEvent.h"

class NotifyNativeRecordGACommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyNativeRecordGACommand(nlohmann::ordered_json gAData) : mGAData(std::move(gAData)) {}

    const nlohmann::ordered_json& GAData() const { return mGAData; }

private:
    nlohmann::ordered_json mGAData;
};
