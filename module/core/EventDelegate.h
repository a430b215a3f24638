#pragma once
// A listener on the event bus: a target and one of its methods, plus the callable that runs it.
// Two delegates are the same listener when target and method are the same, however they were
// made, which is what the bus's duplicate guard, removal and once-listeners rely on.
//
// A target that is an engine object is known by its unique id and watched through its liveness
// record: once the object is destroyed the delegate is dead, the bus never calls it again and
// forgets it, and a later object can never be taken for it. Any other target (a test fixture, a
// benchmark counter) is known by its address and must remove its listeners before it goes.
// EventDelegate<> (of BaseEvent) is the bus's own internal callback type.

#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/Object.h"
#include "module/core/BaseEvent.h"

namespace Quorvane::Module::EventRelative {

// The identity of a listener: its object (id, or address for a non-object target) and its method.
struct DelegateKey
{
    std::uint64_t object = 0;       // the engine object's id; 0 for a non-object target
    const void* address = nullptr;  // only for a non-object target
    std::string method;             // the member-function pointer's bytes, or a given name

    bool operator==(const DelegateKey&) const = default;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison
    auto operator<=>(const DelegateKey&) const = default;
};

template <typename T = BaseEvent>
class EventDelegate
{
public:
    using Callback = std::function<void(const T&)>;

    EventDelegate() = default;

    // A method of an object: the usual listener.
    template <typename Owner>
    EventDelegate(Owner* target, void (Owner::*method)(const T&))
        : mKey(KeyOf(target, MethodBytes(method))),
          mLife(LifeOf(target)),
          mCallback([target, method](const T& event) { (target->*method)(event); }),
          mErased(
              [target, method](const BaseEvent& event) { (target->*method)(static_cast<const T&>(event)); })
    {
    }

    // A callable with an explicit identity, for listeners that are not member functions. When
    // the target is an engine object the listener lives as long as it does.
    template <typename Owner>
    EventDelegate(const Owner* target, std::string_view name, Callback callback)
        : mKey(KeyOf(target, std::string("name:") + std::string(name))),
          mLife(LifeOf(target)),
          mCallback(std::move(callback))
    {
        mErased = [typed = mCallback](const BaseEvent& event) { typed(static_cast<const T&>(event)); };
    }

    const DelegateKey& GetKey() const { return mKey; }
    // The target's liveness record; empty for a non-object target.
    const std::shared_ptr<Engine::ObjectLife>& GetLife() const { return mLife; }
    // False once the target object was destroyed.
    bool IsAlive() const { return !mLife || mLife->object != nullptr; }
    // The same callback taking the base command, for the bus's wrapper (one call, no re-wrapping).
    const std::function<void(const BaseEvent&)>& GetErased() const { return mErased; }
    void operator()(const T& event) const
    {
        if (IsAlive())
        {
            mCallback(event);
        }
    }
    explicit operator bool() const { return static_cast<bool>(mCallback) && IsAlive(); }
    bool operator==(const EventDelegate& other) const { return mKey == other.mKey; }

private:
    template <typename Owner>
    static DelegateKey KeyOf(const Owner* target, std::string method)
    {
        if constexpr (std::derived_from<Owner, Engine::Object>)
        {
            return {target != nullptr ? target->GetId() : 0, nullptr, std::move(method)};
        }
        else
        {
            return {0, target, std::move(method)};
        }
    }
    template <typename Owner>
    static std::shared_ptr<Engine::ObjectLife> LifeOf(const Owner* target)
    {
        if constexpr (std::derived_from<Owner, Engine::Object>)
        {
            return target != nullptr ? target->GetLife() : nullptr;
        }
        else
        {
            return nullptr;
        }
    }
    template <typename Method>
    static std::string MethodBytes(Method method)
    {
        std::string bytes(sizeof(Method), '\0');
        std::memcpy(bytes.data(), &method, sizeof(Method));
        return bytes;
    }

    DelegateKey mKey;
    std::shared_ptr<Engine::ObjectLife> mLife;
    Callback mCallback;
    std::function<void(const BaseEvent&)> mErased;
};

}  // namespace Quorvane::Module::EventRelative
