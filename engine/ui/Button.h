#pragma once
// A pressable interface element: click listeners and an interactable flag. The event router
// clicks it when a tap ends on the button (or on an element below it that takes no click itself).

#include "engine/scene/Behaviour.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/UiEventReceivers.h"

namespace Quorvane::Engine {

class Button : public Behaviour, public PointerClickReceiver
{
public:
    ClickEvent& GetOnClick() { return mOnClick; }
    bool IsInteractable() const { return mInteractable; }
    void SetInteractable(bool interactable) { mInteractable = interactable; }

    // Runs the click listeners when the button is active, enabled and interactable.
    void Click()
    {
        if (IsActiveAndEnabled() && mInteractable)
        {
            mOnClick.Invoke();
        }
    }

    void OnPointerClick(PointerData& /*data*/) override { Click(); }

private:
    ClickEvent mOnClick;
    bool mInteractable = true;
};

}  // namespace Quorvane::Engine
