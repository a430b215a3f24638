/*
 * Replaces a button's click listeners with one callback, ignoring a null button.
 */
#include "module/utility/UtilityUI.h"

namespace Quorvane::Module::Utility {

void UtilityUI::SetButtonEvent(Engine::Button* button, std::function<void()> callback)
{
    if (button == nullptr)
    {
        return;
    }
    // Clearing first keeps repeated calls from stacking callbacks.
    button->GetOnClick().RemoveAllListeners();
    button->GetOnClick().AddListener(std::move(callback));
}

}  // namespace Quorvane::Module::Utility
