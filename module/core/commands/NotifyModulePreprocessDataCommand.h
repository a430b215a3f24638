#pragma once
// The host asks to open a panorama; the request JSON.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyModulePreprocessDataCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyModulePreprocessDataCommand(std::string allData) : mAllData(std::move(allData)) {}

    const std::string& AllData() const { return mAllData; }

private:
    std::string mAllData;
};
