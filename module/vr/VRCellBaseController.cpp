/*
 * Sets up a cell: one name serves as both object name and title, then colour and visibility
 * follow.
 */
#include "module/vr/VRCellBaseController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiGroup.h"

namespace Quorvane::Module::VR {

void VRCellBaseController::InitializeItem(Engine::Color color, const std::string& itemName)
{
    GetSceneObject().SetName(itemName);
    SetTitleText(itemName);
    SetBackgroundColor(color);
    // The group is optional; a cell without one keeps its name, title and colour.
    if (auto* group = GetSceneObject().GetComponent<Engine::UiGroup>())
    {
        group->SetAlpha(1.0f);
        group->SetBlockingPointer(true);
    }
}

}  // namespace Quorvane::Module::VR
