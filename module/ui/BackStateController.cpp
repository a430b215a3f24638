/*
 * Keeps the open pages in a stack, with a set of their states beside it, and tells subscribers
 * which page is on top after a change. Init must run before Push, because both containers are
 * absent until then. Push records a page and broadcasts it; Pop removes the top page, runs its
 * leave action and then broadcasts the page below, or nothing when none is left.
 */
#include "module/ui/BackStateController.h"

#include "engine/runtime/Log.h"
#include "module/utility/UtilityUI.h"

namespace Quorvane::Module::UI {

using Engine::Log;

void BackStateController::Init()
{
    // A second Init replaces both containers, dropping open pages without running their leave
    // actions.
    mStateStack.emplace();
    mStateGroup.emplace();
    Utility::UtilityUI::SetButtonEvent(mBackButton.Get(), [this] { Pop(); });
}

void BackStateController::Push(BackState::State state, BackState::Action callback)
{
    if (!mStateStack)
    {
        Log::Warning(
            "[BackStateController.Push] State stack is null, please call 'Init' before use this funciton");
        return;
    }
    if (!mStateGroup)
    {
        Log::Warning(
            "[BackStateController.Push] State group is null, please call 'Init' before use this funciton");
        return;
    }
    // An empty stack reports None, so None is refused as the first page.
    if (state == TopState())
    {
        Log::Warning("[BackStateController.Push] Current state exist!");
        return;
    }
    mStateGroup->insert(state);
    mStateStack->emplace_back(state, [callback = std::move(callback)] {
        if (callback)
        {
            callback();
        }
    });
    BroadcastUIStateChangedEvent(state);
}

void BackStateController::Pop()
{
    if (!mStateStack)
    {
        Log::Warning("[BackStateController.Pop] State stack is null");
        return;
    }
    if (mStateStack->empty())
    {
        Log::Warning("[BackStateController.Pop] State stack is empty");
        return;
    }
    // The entry is copied because its action must outlive the removal.
    BackState top = mStateStack->back();
    mStateStack->pop_back();
    // The leave action sees the page below as the top already.
    if (top.Callback())
    {
        top.Callback()();
    }
    if (mStateGroup)
    {
        mStateGroup->erase(top.CurrentState());
    }
    // The leave action may have changed the stack, so it is checked again. With Preview below VR,
    // popping VR broadcasts Preview.
    if (mStateStack && !mStateStack->empty())
    {
        BroadcastUIStateChangedEvent(TopState());
    }
}

BackState::State BackStateController::TopState() const
{
    if (!mStateStack || mStateStack->empty())
    {
        return BackState::State::None;
    }
    return mStateStack->back().CurrentState();
}

bool BackStateController::IsContainsState(BackState::State state) const
{
    return mStateGroup && mStateGroup->contains(state);
}

void BackStateController::BroadcastUIStateChangedEvent(BackState::State state)
{
    Log::Info(std::string("[BackStateController.BroadcastUIStateChangedEvent] Current UI page= ") +
              BackState::StateName(state));
    // A handler may subscribe or unsubscribe others; the ones present now all run.
    std::map<int, StateChangedHandler> handlers = OnUIStateChanged;
    for (const auto& [id, handler] : handlers)
    {
        if (handler)
        {
            handler(state);
        }
    }
}

int BackStateController::AddOnUIStateChanged(StateChangedHandler handler)
{
    // Ids count up and are not reused, so an old id cannot remove a later handler.
    int id = mNextHandlerId++;
    OnUIStateChanged[id] = std::move(handler);
    return id;
}

void BackStateController::RemoveOnUIStateChanged(int id) { OnUIStateChanged.erase(id); }

}  // namespace Quorvane::Module::UI
