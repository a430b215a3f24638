#pragma once
// A listener on the event bus: a target object and one of its methods, plus the callable that
// runs it. Two delegates are the same listener when target and method are the same, however
// they were made, which is what the bus's duplicate guard, removal and once-listeners rely on.
// EventDelegate<> (of BaseEvent) is the bus's own internal callback type.

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "module/core/BaseEvent.h"

namespace Quorvane::Module::EventRelative {

// The identity of a listener: its target and its method, comparable and orderable.
struct DelegateKey
{
    const void* target = nullptr;
    std::string method;  // the member-function pointer's bytes, or a given name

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
        : mKey{target, MethodBytes(method)},
          mCallback([target, method](const T& event) { (target->*method)(event); }),
          mErased(
              [target, method](const BaseEvent& event) { (target->*method)(static_cast<const T&>(event)); })
    {
    }

    // A callable with an explicit identity, for listeners that are not member functions.
    EventDelegate(const void* target, std::string_view name, Callback callback)
        : mKey{target, std::string("name:") + std::string(name)}, mCallback(std::move(callback))
    {
        mErased = [typed = mCallback](const BaseEvent& event) { typed(static_cast<const T&>(event)); };
    }

    const DelegateKey& GetKey() const { return mKey; }
    // The same callback taking the base command, for the bus's wrapper (one call, no re-wrapping).
    const std::function<void(const BaseEvent&)>& GetErased() const { return mErased; }
    void operator()(const T& event) const { mCallback(event); }
    explicit operator bool() const { return static_cast<bool>(mCallback); }
    bool operator==(const EventDelegate& other) const { return mKey == other.mKey; }

private:
    template <typename Method>
    static std::string MethodBytes(Method method)
    {
        std::string bytes(sizeof(Method), '\0');
        std::memcpy(bytes.data(), &method, sizeof(Method));
        return bytes;
    }

    DelegateKey mKey;
    Callback mCallback;
    std::function<void(const BaseEvent&)> mErased;
};

}  // namespace Quorvane::Module::EventRelative
