/*
 * Runs a separate depth-first search from the component's own transform for each declared name and
 * hands the match to that declaration's setter.
 */
#include "module/ui/AutoBind.h"

using Quorvane::Engine::Transform;

void AutoBind::AutoPopulateDeclaredWidgets()
{
    for (const DeclaredWidget& widget : mDeclaredWidgets)
    {
        if (Transform* found = GetChildRecursive(&GetTransform(), widget.name))
        {
            widget.assign(found->GetSceneObject());
        }
    }
}

Transform* AutoBind::GetChildRecursive(Transform* trans, const std::string& name)
{
    if (trans == nullptr)
    {
        return nullptr;
    }
    if (trans->GetSceneObject().GetName() == name)
    {
        return trans;
    }
    // A whole branch is searched before the next sibling, so a deep match in an earlier child wins
    // over a shallow one in a later child.
    for (Transform* child : trans->GetChildren())
    {
        if (Transform* found = GetChildRecursive(child, name))
        {
            return found;
        }
    }
    return nullptr;
}
