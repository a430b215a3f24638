#pragma once
// The process-wide event bus. Senders queue commands; once per frame the bus delivers every
// queued command, in queue order, to the listeners registered for its exact type, never inside
// the sender's call. A command queued while its type has no listener is dropped with a warning.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <utility>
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
        Unregister(&typeid(T), callback.GetKey());
    }
    template <typename T>
    bool HasListener(const EventDelegate<T>& callback) const
    {
        auto found = mDelegateLookup.find(callback.GetKey());
        return found != mDelegateLookup.end() && found->second->IsAlive();
    }
    void RemoveAll();
    // The listeners held for commands of exact type T (destroyed ones go at the next drain).
    template <typename T>
    std::size_t GetListenerCount() const
    {
        auto entry = mDelegates.find(&typeid(T));
        return entry == mDelegates.end() ? 0 : entry->second->size();
    }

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
        std::function<void(const BaseEvent&)> invoke;
        std::shared_ptr<Engine::ObjectLife> life;  // empty for a non-object target
        bool IsAlive() const { return !life || life->object != nullptr; }
    };
    using WrapperPtr = std::shared_ptr<Wrapper>;
    // Replaced, never changed in place, so a delivery keeps the list it started with cheaply.
    using WrapperList = std::shared_ptr<const std::vector<WrapperPtr>>;

    template <typename T>
    void Register(const EventDelegate<T>& callback, bool once)
    {
        if (!callback.IsAlive())
        {
            return;
        }
        PruneType(&typeid(T));
        if (HasListener(callback))
        {
            return;
        }
        auto wrapper = std::make_shared<Wrapper>();
        wrapper->key = callback.GetKey();
        wrapper->invoke = callback.GetErased();
        wrapper->life = callback.GetLife();
        Add(&typeid(T), wrapper, once);
    }
    // Command types are keyed by their type_info: one per type in the module's single binary.
    using TypeKey = const std::type_info*;
    void Add(TypeKey type, const WrapperPtr& wrapper, bool once);
    void Unregister(TypeKey type, const DelegateKey& key);
    void RemoveWrapper(TypeKey type, const Wrapper* wrapper);
    // Forgets every listener of the type whose object was destroyed.
    void PruneType(TypeKey type);
    void PruneAll();
    void Forget(const DelegateKey& key);

    bool LimitQueueProcesing = false;
    float QueueProcessTime = 0.0f;
    std::deque<std::shared_ptr<BaseEvent>> mEventQueue;
    // Per exact command type, its listeners' wrappers in registration order.
    std::unordered_map<TypeKey, WrapperList> mDelegates;
    std::map<DelegateKey, WrapperPtr> mDelegateLookup;
    // The identities of the listeners registered to hear one command; never wrapper addresses.
    std::set<DelegateKey> mOnceLookups;
};

// Makes a command from its payload and queues it on the bus: Queue<NotifyModuleBackCommand>(text).
template <typename Command, typename... Args>
bool Queue(Args&&... args)
{
    return EventManager::Instance()->QueueEvent(std::make_shared<Command>(std::forward<Args>(args)...));
}

}  // namespace Quorvane::Module::EventRelative
