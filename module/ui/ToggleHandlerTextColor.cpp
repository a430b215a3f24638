/*
 * Recolours the label from the state passed in; without a label nothing happens, and without a
 * check mark the off state keeps the current colour.
 */
#include "module/ui/ToggleHandlerTextColor.h"

namespace Quorvane::Module::UI {

void ToggleHandlerTextColor::UpdateToggleAppearance(bool isSwitchOn)
{
    Engine::TextLabel* label = Label.Get();
    if (label == nullptr)
    {
        return;
    }
    if (isSwitchOn)
    {
        label->SetColor(Engine::Color::White());
    }
    else if (const Engine::Image* checkmark = Checkmark.Get())
    {
        label->SetColor(checkmark->GetColor());
    }
}

}  // namespace Quorvane::Module::UI
