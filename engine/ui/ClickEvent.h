#pragma once
// A list of parameterless listeners invoked in the order they were added, like a button's click.

#include <functional>
#include <vector>

namespace Quorvane::Engine {

class ClickEvent
{
public:
    using Listener = std::function<void()>;

    void AddListener(Listener listener) { mListeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { mListeners.clear(); }
    std::size_t GetListenerCount() const { return mListeners.size(); }
    void Invoke() const
    {
        // A listener may change the list; the ones present now all run.
        std::vector<Listener> listeners = mListeners;
        for (const Listener& listener : listeners)
        {
            listener();
        }
    }

private:
    std::vector<Listener> mListeners;
};

}  // namespace Quorvane::Engine
