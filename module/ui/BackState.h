#pragma once
// One open page on the back stack: which page it is and what leaving it does.

#include <cstdint>
#include <functional>

namespace Quorvane::Module::UI {

class BackState
{
public:
    enum class State : std::int32_t
    {
        None = 0,
        Preview = 1,
        VR = 2,
    };

    using Action = std::function<void()>;

    BackState() = default;
    BackState(State state, Action callback) : mCurrentState(state), mCallback(std::move(callback)) {}

    State CurrentState() const { return mCurrentState; }
    const Action& Callback() const { return mCallback; }

    // "None", "Preview" or "VR".
    static const char* StateName(State state);

private:
    State mCurrentState = State::None;
    Action mCallback;
};

}  // namespace Quorvane::Module::UI
