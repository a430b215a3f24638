#pragma once
// An event with any number of listeners, each tied to the life of an owner object: a listener
// whose owner was destroyed is skipped and dropped. A listener's identity is its owner and a
// name, so adding the same one twice keeps one; removal uses the same pair. Listeners present
// when an invocation starts all run, in the order they were added.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace Quorvane::Module::Utility {

template <typename... Args>
class MulticastEvent
{
public:
    using Callback = std::function<void(Args...)>;

    void Add(Engine::Object* owner, std::string name, Callback callback)
    {
        Prune();
        if (Contains(owner, name))
        {
            return;
        }
        mListeners.push_back(
            {Engine::Ref<Engine::Object>(owner), owner, std::move(name), std::move(callback)});
    }

    void Remove(const Engine::Object* owner, const std::string& name)
    {
        std::erase_if(mListeners,
                      [&](const Listener& entry) { return entry.key == owner && entry.name == name; });
    }

    void Clear() { mListeners.clear(); }

    // Whether any listener whose owner is alive is registered.
    bool HasListeners() const
    {
        return std::any_of(mListeners.begin(), mListeners.end(),
                           [](const Listener& entry) { return static_cast<bool>(entry.owner); });
    }

    void Invoke(Args... args)
    {
        Prune();
        std::vector<Listener> listeners = mListeners;
        for (const Listener& entry : listeners)
        {
            if (entry.owner && entry.callback)
            {
                entry.callback(args...);
            }
        }
    }

private:
    struct Listener
    {
        Engine::Ref<Engine::Object> owner;
        const Engine::Object* key;
        std::string name;
        Callback callback;
    };

    bool Contains(const Engine::Object* owner, const std::string& name) const
    {
        return std::any_of(mListeners.begin(), mListeners.end(),
                           [&](const Listener& entry) { return entry.key == owner && entry.name == name; });
    }
    void Prune()
    {
        std::erase_if(mListeners, [](const Listener& entry) { return !entry.owner; });
    }

    std::vector<Listener> mListeners;
};

}  // namespace Quorvane::Module::Utility
