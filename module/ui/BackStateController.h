#pragma once
// The back stack: the module's open pages in the order they were entered. Every back request
// (the host's back key, the on-screen back buttons) pops the top page and runs the action that
// leaves it. The scene sets the controller's own back button and caption.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "module/core/Singleton.h"
#include "module/ui/BackState.h"

namespace Quorvane::Module::UI {

class BackStateController : public Singleton<BackStateController>
{
public:
    using StateChangedHandler = std::function<void(BackState::State)>;

    // Scene references.
    Engine::Ref<Engine::Button> mBackButton;
    Engine::Ref<Engine::TextLabel> mDescriptionText;

    // Makes (or empties) the stack and the set; the back button's only action becomes Pop.
    void Init();
    void Push(BackState::State state, BackState::Action callback);
    void Pop();
    BackState::State TopState() const;
    bool IsContainsState(BackState::State state) const;
    void BroadcastUIStateChangedEvent(BackState::State state);

    // OnUIStateChanged subscription: the returned id removes the handler again.
    int AddOnUIStateChanged(StateChangedHandler handler);
    void RemoveOnUIStateChanged(int id);

    std::size_t GetStackDepth() const { return mStateStack ? mStateStack->size() : 0; }

private:
    std::map<int, StateChangedHandler> OnUIStateChanged;
    int mNextHandlerId = 1;
    std::optional<std::vector<BackState>> mStateStack;
    std::optional<std::set<BackState::State>> mStateGroup;
};

}  // namespace Quorvane::Module::UI
