#include "module/utility/OverridableBehaviour.h"

#include "module/utility/UpdateManager.h"

OverridableBehaviour::~OverridableBehaviour()
{
    // A destroyed component must never be called again: it leaves every flow, even mid-run.
    if (UpdateManager::HasInstance())
    {
        UpdateManager::Instance()->ForgetItem(this);
    }
}

std::type_index OverridableBehaviour::GetFlowDeclaringType(int /*flow*/) const
{
    return typeid(OverridableBehaviour);
}

void OverridableBehaviour::OnAttached()
{
    UpdateManager* manager = UpdateManager::Instance();
    manager->Initialize();
    manager->AddItem(this);
}
