#pragma once
// Keeps at most one of its toggles on: turning one on turns the others off. With switch-off
// refused (the default), the toggle that is on stays on when clicked.

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Quorvane::Engine {

class Toggle;

class ToggleGroup : public Behaviour
{
public:
    // It has no frame callbacks, so the frame loop passes it by.
    bool HasFrameCallbacks() const override { return false; }
    ToggleGroup();
    ~ToggleGroup() override;

    bool IsSwitchOffAllowed() const { return mAllowSwitchOff; }
    void SetSwitchOffAllowed(bool allowed) { mAllowSwitchOff = allowed; }

    // Toggle::SetGroup registers and unregisters.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // The first registered toggle that is on, or none.
    Toggle* GetActiveToggle() const;
    std::vector<Toggle*> GetToggles() const;

    // A member turned on: the others go off.
    void NotifyOn(Toggle& toggle);
    // Whether a member that is on may go off now.
    bool MayTurnOff(const Toggle& toggle) const;

private:
    std::vector<Ref<Toggle>> mToggles;
    bool mAllowSwitchOff = false;
};

}  // namespace Quorvane::Engine
