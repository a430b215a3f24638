#pragma once
// The process-wide event bus. Senders queue commands; once per frame the bus delivers every
// queued command, in queue order, to the listeners registered for its exact type, never inside
// the sender's call. A command queued while its type has no listener is dropped with a warning.

#include <deque>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "module/core/BaseEvent.h"
#include "module/core/EventDelegate.h"
#include "module/core/Singleton.h"

namespace Quorvane::Module::EventRelative {

class EventManager : public Singleton<EventManager>
{
public:
    EventManager();

    bool GetLimitQueueProcesing() const { return LimitQueueProcesing; }
    void SetLimitQueueProcesing(bool value) { LimitQueueProcesing = value; }
    float GetQueueProcessTime() const { return QueueProcessTime; }
    void SetQueueProcessTime(float seconds) { QueueProcessTime = seconds; }

    template <typename T>
    void AddListener(const EventDelegate<T>& callback)
    {
        Register<T>(callback, false);
    }
    template <typename T>
    void AddListenerOnce(const EventDelegate<T>& callback)
    {
        Register<T>(callback, true);
    }
    template <typename T>
    void RemoveListener(const EventDelegate<T>& callback)
    {
        Unregister(std::type_index(typeid(T)), callback.GetKey());
    }
    template <typename T>
    bool HasListener(const EventDelegate<T>& callback) const
    {
        return mDelegateLookup.contains(callback.GetKey());
    }
    void RemoveAll();

    // Queues the command when its exact type has a listener; otherwise warns and drops it.
    bool QueueEvent(std::shared_ptr<BaseEvent> command);
    // Delivers the command at once to the listeners of its exact type.
    void TriggerEvent(const std::shared_ptr<BaseEvent>& command);

    std::size_t GetQueuedCount() const { return mEventQueue.size(); }

protected:
    // The per-frame drain.
    void Update() override;

private:
    // The internal wrapper made for one typed listener.
    struct Wrapper
    {
        DelegateKey key;
        EventDelegate<> invoke;
    };
    using WrapperPtr = std::shared_ptr<Wrapper>;

    template <typename T>
    void Register(const EventDelegate<T>& callback, bool once)
    {
        if (mDelegateLookup.contains(callback.GetKey()))
        {
            return;
        }
        auto wrapper = std::make_shared<Wrapper>();
        wrapper->key = callback.GetKey();
        wrapper->invoke = EventDelegate<>(callback.GetKey().target, "wrapper",
                                          [callback](const BaseEvent& event) { callback(static_cast<const T&>(event)); });
        Add(std::type_index(typeid(T)), wrapper, once);
    }
    void Add(std::type_index type, const WrapperPtr& wrapper, bool once);
    void Unregister(std::type_index type, const DelegateKey& key);
    void RemoveWrapper(std::type_index type, const Wrapper* wrapper);

    bool LimitQueueProcesing = false;
    float QueueProcessTime = 0.0f;
    std::deque<std::shared_ptr<BaseEvent>> mEventQueue;
    // Per exact command type, its listeners' wrappers in registration order.
    std::unordered_map<std::type_index, std::vector<WrapperPtr>> mDelegates;
    std::map<DelegateKey, WrapperPtr> mDelegateLookup;
    std::map<const Wrapper*, DelegateKey> mOnceLookups;
};

}  // namespace Quorvane::Module::EventRelative
