/*
 * Both functions walk from the object itself up its chain of parents and read the group found on
 * each step. Nothing is cached, so a changed group counts at the next call.
 */
#include "engine/ui/UiGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Quorvane::Engine {

UiGroup::UiGroup() = default;
UiGroup::~UiGroup() = default;

float UiGroup::GetEffectiveAlpha(const SceneObject& object)
{
    float alpha = 1.0f;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
    {
        if (const UiGroup* group = t->GetSceneObject().GetComponent<UiGroup>())
        {
            // Multiplied before the ignore test, so an ignoring group's own alpha still counts:
            // 0.5 inside an ignoring 0.8 gives 0.4, whatever lies above.
            alpha *= group->GetAlpha();
            if (group->IsIgnoringParentGroups())
            {
                break;
            }
        }
    }
    return alpha;
}

bool UiGroup::AllowsPointer(const SceneObject& object)
{
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
    {
        if (const UiGroup* group = t->GetSceneObject().GetComponent<UiGroup>())
        {
            // Tested before the ignore flag, so a group cut off from its parents can still refuse
            // hits itself.
            if (!group->IsBlockingPointer())
            {
                return false;
            }
            if (group->IsIgnoringParentGroups())
            {
                break;
            }
        }
    }
    return true;
}

}  // namespace Quorvane::Engine
