#pragma once
// A pressable interface element: click listeners and an interactable flag. The event system
// calls Click when a tap ends on the button.

#include "engine/scene/Behaviour.h"
#include "engine/ui/ClickEvent.h"

namespace Quorvane::Engine {

class Button : public Behaviour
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

private:
    ClickEvent mOnClick;
    bool mInteractable = true;
};

}  // namespace Quorvane::Engine
