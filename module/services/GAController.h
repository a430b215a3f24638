#pragma once
// Turns taps on marked controls into analytics events and hands each to the host, which records
// it; the module does not talk to the analytics service itself.

#include <optional>

#include "engine/json/Json.h"
#include "module/core/Singleton.h"
#include "module/services/GATrigger.h"

namespace Quorvane::Module::GA {

class GAController : public Singleton<GAController>
{
public:
    void Initialize();
    // The caller's extra attributes (an object; none for no extras), then "category", "event",
    // "labelType" and "label"; queued for the host.
    void SetAnalyticsData(GATrigger::Category category, GATrigger::Event triggerEvent,
                          const std::optional<Engine::Json>& customAttribute);
    void AddKnownParams(GATrigger::Event triggerEvent, Engine::Json& data);
};

}  // namespace Quorvane::Module::GA
