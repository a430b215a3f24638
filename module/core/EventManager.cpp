#include "module/core/EventManager.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace Quorvane::Module::EventRelative {

using Quorvane::Engine::Log;

std::string EventTypeName(const BaseEvent& event)
{
    std::string name = SingletonTypeName(typeid(event));
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

EventManager::EventManager() = default;

void EventManager::Add(TypeKey type, const WrapperPtr& wrapper, bool once)
{
    mDelegateLookup[wrapper->key] = wrapper;
    WrapperList& list = mDelegates[type];
    auto grown =
        list ? std::make_shared<std::vector<WrapperPtr>>(*list) : std::make_shared<std::vector<WrapperPtr>>();
    grown->push_back(wrapper);
    list = std::move(grown);
    if (once)
    {
        mOnceLookups[wrapper.get()] = wrapper->key;
    }
}

void EventManager::RemoveWrapper(TypeKey type, const Wrapper* wrapper)
{
    auto entry = mDelegates.find(type);
    if (entry == mDelegates.end())
    {
        return;
    }
    auto wrappers = std::make_shared<std::vector<WrapperPtr>>(*entry->second);
    auto it = std::find_if(wrappers->begin(), wrappers->end(),
                           [wrapper](const WrapperPtr& w) { return w.get() == wrapper; });
    if (it != wrappers->end())
    {
        wrappers->erase(it);
    }
    if (wrappers->empty())
    {
        mDelegates.erase(entry);
    }
    else
    {
        entry->second = std::move(wrappers);
    }
}

void EventManager::Unregister(TypeKey type, const DelegateKey& key)
{
    auto found = mDelegateLookup.find(key);
    if (found == mDelegateLookup.end())
    {
        return;
    }
    RemoveWrapper(type, found->second.get());
    mDelegateLookup.erase(found);
}

void EventManager::RemoveAll()
{
    mDelegates.clear();
    mDelegateLookup.clear();
    mOnceLookups.clear();
}

bool EventManager::QueueEvent(std::shared_ptr<BaseEvent> command)
{
    if (!command)
    {
        Log::Error("[EventManager.QueueEvent] Command is null");
        return false;
    }
    const BaseEvent& event = *command;
    if (!mDelegates.contains(&typeid(event)))
    {
        Log::Warning("EventManager: QueueEvent failed due to no listeners for event: " +
                     EventTypeName(event));
        return false;
    }
    mEventQueue.push_back(std::move(command));
    return true;
}

void EventManager::TriggerEvent(const std::shared_ptr<BaseEvent>& command)
{
    if (!command)
    {
        return;
    }
    const BaseEvent& event = *command;
    TypeKey type = &typeid(event);
    auto entry = mDelegates.find(type);
    if (entry == mDelegates.end())
    {
        Log::Warning("Event: " + EventTypeName(event) + " has no listeners");
        return;
    }
    // Listeners added or removed by a listener take effect from the next command on.
    WrapperList invocation = entry->second;
    for (const WrapperPtr& wrapper : *invocation)
    {
        wrapper->invoke(*command);
    }

    if (mOnceLookups.empty())
    {
        return;
    }
    entry = mDelegates.find(type);
    if (entry == mDelegates.end())
    {
        return;
    }
    WrapperList current = entry->second;
    for (const WrapperPtr& wrapper : *current)
    {
        auto once = mOnceLookups.find(wrapper.get());
        if (once == mOnceLookups.end())
        {
            continue;
        }
        RemoveWrapper(type, wrapper.get());
        mDelegateLookup.erase(once->second);
        mOnceLookups.erase(once);
    }
}

void EventManager::Update()
{
    float elapsed = 0.0f;
    while (!mEventQueue.empty())
    {
        if (LimitQueueProcesing && elapsed > QueueProcessTime)
        {
            return;
        }
        std::shared_ptr<BaseEvent> command = std::move(mEventQueue.front());
        mEventQueue.pop_front();
        TriggerEvent(command);
        if (LimitQueueProcesing)
        {
            elapsed += Quorvane::Engine::Time::DeltaTime();
        }
    }
}

}  // namespace Quorvane::Module::EventRelative
