/*
 * Builds one JSON object per analytics event and queues it as a command on the event manager. The
 * order matters: the custom attributes are copied first, then the event's own members are written
 * over them.
 */
#include "module/services/GAController.h"

#include <memory>

#include "engine/runtime/Log.h"
#include "module/core/EventManager.h"
#include "module/core/commands/NotifyNativeRecordGACommand.h"

namespace Quorvane::Module::GA {

void GAController::Initialize() { Engine::Log::Info("[GAController.Initialize] Initalize controller."); }

void GAController::SetAnalyticsData(GATrigger::Category category, GATrigger::Event triggerEvent,
                                    const std::optional<Engine::Json>& customAttribute)
{
    Engine::Json data = Engine::Json::object();
    if (customAttribute && customAttribute->is_object())
    {
        data = *customAttribute;
    }
    // An extra attribute of the same name gives way to the event's own value.
    data["category"] = GATrigger::CategoryName(category);
    data["event"] = GATrigger::EventName(triggerEvent);
    AddKnownParams(triggerEvent, data);
    EventRelative::EventManager::Instance()->QueueEvent(std::make_shared<NotifyNativeRecordGACommand>(data));
}

void GAController::AddKnownParams(GATrigger::Event /*triggerEvent*/, Engine::Json& data)
{
    // Written for every event, after the custom attributes, so members of the same names from the
    // caller are replaced.
    data["labelType"] = "";
    data["label"] = "";
}

}  // namespace Quorvane::Module::GA
