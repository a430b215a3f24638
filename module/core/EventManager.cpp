/*
 * Keeps one listener list per command type plus a lookup by listener key, and moves commands from
 * a queue to those lists. QueueEvent accepts a command, Update drains the queue and TriggerEvent
 * makes one delivery. Listeners whose object is gone are pruned before a command is queued or
 * delivered. A changed list is replaced by a new one, so a loop over the old one stays valid while
 * listeners come and go. A type without listeners has no entry in mDelegates, and both sending
 * paths rely on that.
 */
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
    // "A.B.C" becomes "C"; a name without a dot is returned whole.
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
        mOnceLookups.insert(wrapper->key);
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
    // The wrapper is borrowed from the lookup, so it must leave its list before Forget erases the
    // lookup's hold on it.
    RemoveWrapper(type, found->second.get());
    Forget(key);
}

void EventManager::Forget(const DelegateKey& key)
{
    // A listener removed is forgotten whole: registering it again later starts afresh.
    mDelegateLookup.erase(key);
    mOnceLookups.erase(key);
}

void EventManager::PruneType(TypeKey type)
{
    auto entry = mDelegates.find(type);
    if (entry == mDelegates.end())
    {
        return;
    }
    const std::vector<WrapperPtr>& wrappers = *entry->second;
    if (std::all_of(wrappers.begin(), wrappers.end(), [](const WrapperPtr& w) { return w->IsAlive(); }))
    {
        return;
    }
    auto alive = std::make_shared<std::vector<WrapperPtr>>();
    for (const WrapperPtr& wrapper : wrappers)
    {
        if (wrapper->IsAlive())
        {
            alive->push_back(wrapper);
        }
        else
        {
            // The key lives inside the wrapper, which the old list still holds; that list must not
            // be replaced until this loop ends.
            Forget(wrapper->key);
        }
    }
    if (alive->empty())
    {
        mDelegates.erase(entry);
    }
    else
    {
        entry->second = std::move(alive);
    }
}

void EventManager::PruneAll()
{
    // PruneType may erase the entry it is given, which would break a loop running over mDelegates
    // itself, so the keys are copied first.
    std::vector<TypeKey> types;
    types.reserve(mDelegates.size());
    for (const auto& [type, wrappers] : mDelegates)
    {
        types.push_back(type);
    }
    for (TypeKey type : types)
    {
        PruneType(type);
    }
}

// Leaves mEventQueue alone: commands already queued are still taken out by Update and, if their
// type has no listener by then, end in TriggerEvent's warning.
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
    PruneType(&typeid(event));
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
    PruneType(type);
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
        // An earlier listener may have destroyed this one's object.
        if (wrapper->IsAlive())
        {
            wrapper->invoke(*command);
        }
    }

    if (mOnceLookups.empty())
    {
        return;
    }
    // Looked up again because a listener may have added or erased map entries, which can
    // invalidate the earlier iterator.
    entry = mDelegates.find(type);
    if (entry == mDelegates.end())
    {
        return;
    }
    // RemoveWrapper swaps the entry's list while this loop runs; the local pointer keeps the old
    // list alive, and with it the keys passed to Forget.
    WrapperList current = entry->second;
    for (const WrapperPtr& wrapper : *current)
    {
        if (!mOnceLookups.contains(wrapper->key))
        {
            continue;
        }
        RemoveWrapper(type, wrapper.get());
        Forget(wrapper->key);
    }
}

void EventManager::Update()
{
    PruneAll();
    float elapsed = 0.0f;
    while (!mEventQueue.empty())
    {
        if (LimitQueueProcesing && elapsed > QueueProcessTime)
        {
            return;
        }
        // Taken out before delivery, so a listener may queue more commands: they go to the back,
        // and this same loop reaches them unless the limit ends it.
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
