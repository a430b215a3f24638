/*
 * Builds a category's group cell: it sizes the cell for the number of panoramas, clears the old
 * buttons and instantiates one per entry, each of which then loads its own thumbnail and arms its
 * own gaze. The width is set first, so it follows the entries even when the list object or the
 * template is missing.
 */
#include "module/vr/VRCellPanoramaGroupController.h"

#include "engine/scene/Scene.h"
#include "engine/ui/LayoutHint.h"
#include "module/utility/ExtendedFunction.h"
#include "module/utility/UtilityCommon.h"
#include "module/vr/VRCellPanoramaController.h"

namespace Quorvane::Module::VR {

using namespace Engine;

float VRCellPanoramaGroupController::GroupWidth(int panoramaCount)
{
    // Rounds up to whole columns: 5 panoramas give 9 / 5 = 1 column and a width of 130, 6 give 10
    // / 5 = 2 and 250, and none gives just the extra 10.
    const int columns = (panoramaCount + mButtonsPerColumn - 1) / mButtonsPerColumn;
    return static_cast<float>(columns) * mColumnWidth + mExtraWidth;
}

void VRCellPanoramaGroupController::SetThumbnail(const std::vector<Entry>& roomList)
{
    if (auto* layout = GetSceneObject().GetComponent<LayoutHint>())
    {
        layout->SetMinWidth(GroupWidth(static_cast<int>(roomList.size())));
    }
    SceneObject* room = RoomListGobj.Get();
    if (room == nullptr)
    {
        return;
    }
    Scene& scene = GetSceneObject().GetScene();
    Transform& list = room->GetTransform();
    while (list.GetChildCount() > 0)
    {
        Transform* child = list.GetChild(0);
        // Detaching lowers the child count and so ends this loop; it also keeps the old buttons
        // out of the list while the new ones are added.
        child->SetParent(nullptr, true);
        child->GetSceneObject().SetActive(false);
        scene.Destroy(&child->GetSceneObject());
    }
    if (!RectButtonTemplate)
    {
        return;
    }
    for (std::size_t k = 0; k < roomList.size(); ++k)
    {
        SceneObject* button = RectButtonTemplate->Instantiate(scene, &list);
        if (button == nullptr)
        {
            continue;
        }
        button->SetName(roomList[k].Category + "_" + std::to_string(k));
        ExtendedFunction::Init(button->GetTransform());
        if (auto* cell = button->GetComponent<VRCellPanoramaController>())
        {
            cell->Initailize(roomList[k].Path);
        }
    }
}

void VRCellPanoramaGroupController::SetBackgroundColor(Color color)
{
    if (Image* background = Background.Get())
    {
        background->SetColor(color);
    }
}

void VRCellPanoramaGroupController::SetTitleText(const std::string& text)
{
    if (TextLabel* title = Title.Get())
    {
        title->SetText(Utility::UtilityCommon::GetLocalizedCatagory(text));
    }
}

}  // namespace Quorvane::Module::VR
