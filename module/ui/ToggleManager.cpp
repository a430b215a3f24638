/*
 * Initializes the handlers once, on the first enable, and finds the active one by scanning them in
 * list order.
 */
#include "module/ui/ToggleManager.h"

namespace Quorvane::Module::UI {

void ToggleManager::OnEnable()
{
    if (mInitialized)
    {
        return;
    }
    mInitialized = true;
    for (const Engine::Ref<ToggleHanlder>& handler : Handlers)
    {
        if (handler)
        {
            handler->Initialize();
        }
    }
}

int ToggleManager::ActiveIndex() const
{
    for (const Engine::Ref<ToggleHanlder>& handler : Handlers)
    {
        if (handler && handler->IsOn())
        {
            return handler->Index();
        }
    }
    // A toggle named "0" gives the same answer, so 0 alone does not prove that none is on.
    return 0;
}

}  // namespace Quorvane::Module::UI
