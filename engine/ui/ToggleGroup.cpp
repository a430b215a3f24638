/*
 * Holds weak references to the member toggles and settles which one is on. A toggle reports
 * through NotifyOn once it is on, and each other member that is on is then switched off through
 * its own SetIsOn, which comes back here to ask MayTurnOff.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace Quorvane::Engine {

ToggleGroup::ToggleGroup() = default;
ToggleGroup::~ToggleGroup() = default;

void ToggleGroup::Register(Toggle& toggle)
{
    // Registering twice keeps one entry.
    if (std::find(mToggles.begin(), mToggles.end(), Ref<Toggle>(&toggle)) == mToggles.end())
    {
        mToggles.emplace_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle)
{
    // Also sweeps out members that no longer exist.
    std::erase_if(mToggles, [&toggle](const Ref<Toggle>& member) {
        return member.Get() == nullptr || member.Get() == &toggle;
    });
}

std::vector<Toggle*> ToggleGroup::GetToggles() const
{
    std::vector<Toggle*> toggles;
    for (const Ref<Toggle>& member : mToggles)
    {
        if (Toggle* toggle = member.Get())
        {
            toggles.push_back(toggle);
        }
    }
    return toggles;
}

Toggle* ToggleGroup::GetActiveToggle() const
{
    for (Toggle* toggle : GetToggles())
    {
        if (toggle->IsOn())
        {
            return toggle;
        }
    }
    return nullptr;
}

void ToggleGroup::NotifyOn(Toggle& toggle)
{
    // GetToggles returns a separate list, so listeners that change the membership do not disturb
    // this loop.
    for (Toggle* other : GetToggles())
    {
        if (other != &toggle && other->IsOn())
        {
            // Allowed: the new member is already on.
            other->SetIsOn(false);
        }
    }
}

bool ToggleGroup::MayTurnOff(const Toggle& toggle) const
{
    if (mAllowSwitchOff)
    {
        return true;
    }
    // With only A on, A is refused; once B is on as well, A may go off.
    for (Toggle* other : GetToggles())
    {
        if (other != &toggle && other->IsOn())
        {
            return true;
        }
    }
    return false;
}

}  // namespace Quorvane::Engine
