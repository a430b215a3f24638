/*
 * Runs a switch whose changes of state, by click or by call, all pass through SetIsOn. That method
 * asks the group for leave to go off, stores the state, updates the graphic, lets the group turn
 * the others off and then calls the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ToggleGroup.h"

namespace Quorvane::Engine {

Toggle::Toggle() = default;
Toggle::~Toggle() = default;

void Toggle::SetIsOn(bool isOn, bool notify)
{
    if (isOn == mIsOn)
    {
        return;
    }
    // Asked before anything changes, so a refused switch-off leaves state, graphic and listeners
    // untouched.
    ToggleGroup* group = mGroup.Get();
    if (!isOn && group != nullptr && !group->MayTurnOff(*this))
    {
        return;
    }
    // Must be stored before NotifyOn: the others may go off only because MayTurnOff already finds
    // this toggle on.
    mIsOn = isOn;
    ShowGraphic();
    if (isOn && group != nullptr)
    {
        group->NotifyOn(*this);
    }
    if (notify)
    {
        // Walks a copy, so a listener may add or clear listeners during the calls.
        std::vector<Listener> listeners = mListeners;
        for (const Listener& listener : listeners)
        {
            listener(mIsOn);
        }
    }
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = mGroup.Get())
    {
        old->Unregister(*this);
    }
    mGroup = group;
    if (group != nullptr)
    {
        // Registered before NotifyOn, since the group looks for the toggle that is on among its
        // members; a toggle joining while on displaces the current one.
        group->Register(*this);
        if (mIsOn)
        {
            group->NotifyOn(*this);
        }
    }
}

ToggleGroup* Toggle::GetGroup() const { return mGroup.Get(); }

void Toggle::SetGraphic(Image* graphic)
{
    mGraphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() const
{
    if (Image* graphic = mGraphic.Get())
    {
        graphic->GetSceneObject().SetActive(mIsOn);
    }
}

void Toggle::OnPointerClick(PointerData&)
{
    if (mInteractable && IsActiveAndEnabled())
    {
        SetIsOn(!mIsOn);
    }
}

void Toggle::OnDestroy()
{
    if (ToggleGroup* group = mGroup.Get())
    {
        group->Unregister(*this);
    }
}

}  // namespace Quorvane::Engine
