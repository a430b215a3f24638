#pragma once
// A finite state machine over an enumeration: each state may have an enter action, and changing
// state runs the new state's enter action at once, also when the state does not change (a
// re-entry is how a screen redraws itself). There are no leave actions and no waiting.

#include <functional>
#include <map>

namespace Quorvane::Engine {

template <typename TState>
class StateMachine
{
public:
    using Action = std::function<void()>;

    explicit StateMachine(TState initial) : mState(initial) {}

    void SetEnterAction(TState state, const Action& action) { mEnter[state] = action; }

    // The state is recorded before its enter action runs, so the action sees it as current.
    void ChangeState(TState state)
    {
        mState = state;
        if (auto found = mEnter.find(state); found != mEnter.end() && found->second)
        {
            Action action = found->second;  // the action may replace itself
            action();
        }
    }

    TState GetState() const { return mState; }

private:
    TState mState;
    std::map<TState, Action> mEnter;
};

}  // namespace Quorvane::Engine
