/*
 * Hooks the toggle's changes once and paints the switch from the state each change reports. The
 * parts are independent: a missing bar, handle, layout or area is skipped while the others still
 * update.
 */
#include "module/ui/ToggleSliderBehaviour.h"

namespace Quorvane::Module::UI {

void ToggleSliderBehaviour::OnEnable()
{
    Engine::Toggle* toggle = TargetToggle.Get();
    // A missing toggle leaves mInitialized false, so a later enable tries again.
    if (mInitialized || toggle == nullptr)
    {
        return;
    }
    mInitialized = true;
    Engine::Ref<ToggleSliderBehaviour> self(this);
    toggle->RemoveAllListeners();
    toggle->AddListener([self](bool isOn) {
        if (ToggleSliderBehaviour* slider = self.Get())
        {
            slider->UpdateToggleAppearance(isOn);
        }
    });
}

bool ToggleSliderBehaviour::IsOn() const
{
    const Engine::Toggle* toggle = TargetToggle.Get();
    return toggle != nullptr && toggle->IsOn();
}

void ToggleSliderBehaviour::UpdateToggleAppearance(bool isSwitchOn)
{
    if (Engine::Image* bar = Bar.Get())
    {
        bar->SetColor(isSwitchOn ? BarToggleOnColor : BarToggleOffColor);
    }
    if (Engine::Image* handle = Handle.Get())
    {
        handle->SetColor(isSwitchOn ? HandleToggleOnColor : HandleToggleOffColor);
    }
    if (Engine::RectLayout* layout = HandleRectTransform.Get())
    {
        // Pivot and both anchors share this x, so a zero x offset puts the handle's own edge on
        // its parent's edge: right edges meet at 1, left edges at 0. The y values are kept.
        const float end = isSwitchOn ? 1.0f : 0.0f;
        layout->SetPivot({end, layout->GetPivot().y});
        layout->SetAnchorMin({end, layout->GetAnchorMin().y});
        layout->SetAnchorMax({end, layout->GetAnchorMax().y});
        layout->SetAnchoredPosition({0.0f, layout->GetAnchoredPosition().y});
    }
    if (Engine::SceneObject* area = AreaUnitLayout.Get())
    {
        area->SetActive(isSwitchOn);
    }
}

}  // namespace Quorvane::Module::UI
