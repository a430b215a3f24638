/*
 * Fills and shows the panel, and turns its taps into queued bus commands. Initialize sets up the
 * icon part only when asked to, then loads the sorted panoramas into the scroll list and activates
 * the object last; Release empties the list and hides the object. An icon tap or the delete
 * alert's callback changes nothing here: QueueAttribute posts the request, and the highlight moves
 * only when Initialize runs again.
 */
#include "module/editor/MarkerEditorPanoramaSelector.h"

#include <algorithm>
#include <any>
#include <memory>
#include <vector>

#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyEditorUpdateDataAttributeCommand.h"
#include "module/standpoint/StandPointHelper.h"
#include "module/ui/Localization.h"
#include "module/ui/UIAlertManager.h"

namespace Quorvane::Module::StandPoint {

namespace {

std::string Localized(const char* key) { return i18n::Localization::Instance()->GetLocalizeValue(key); }

void QueueAttribute(MarkerEditor::DataAction action, std::string value)
{
    EventRelative::EventManager::Instance()->QueueEvent(
        std::make_shared<NotifyEditorUpdateDataAttributeCommand>(action, std::any(std::move(value))));
}

// Turns an icon into an index for both scene arrays. Anything outside 0 to 5 gives -1, which the
// two getters turn into a null pointer instead of reading past the array.
int Slot(MarkerEditorPanoramaSelector::Icon type)
{
    int value = static_cast<int>(type);
    return value >= 0 && value < MarkerEditorPanoramaSelector::IconCount ? value : -1;
}

}  // namespace

void MarkerEditorPanoramaSelector::Initialize(const StandPointData::Ptr& markerData,
                                              bool isEnableMarkerIconSelector)
{
    if (isEnableMarkerIconSelector)
    {
        // All highlights go off first, because the one lit for the previously edited marker may
        // still be on.
        for (const auto& highlight : mButtonSelectedIcons)
        {
            if (highlight)
            {
                highlight->SetActive(false);
            }
        }
        Icon chosen = StandPointHelper::ServerDataToMarkerEditorIconType(
            markerData != nullptr ? markerData->IconType() : std::nullopt);
        if (Engine::SceneObject* highlight = GetTargetSelectedIcon(chosen))
        {
            highlight->SetActive(true);
        }
        InitializeButtonEvent();
    }

    std::vector<MainModel::PanoramaPtr> panoramas = MainModel::Instance()->GetPanoramaInfos();
    // A null entry sorts as index 0 and is dropped in the loop below. The stable sort keeps
    // panoramas with equal indices in the order the model gave them.
    std::stable_sort(panoramas.begin(), panoramas.end(), [](const auto& a, const auto& b) {
        return (a != nullptr ? a->Index() : 0) < (b != nullptr ? b->Index() : 0);
    });
    auto model = std::make_shared<std::vector<std::any>>();
    for (const MainModel::PanoramaPtr& panorama : panoramas)
    {
        if (panorama != nullptr)
        {
            // The any must hold exactly a PanoramaPtr, since the list's cell casts to that type
            // and ignores an item of another one.
            model->emplace_back(panorama);
        }
    }
    if (Engine::EndlessList* list = mPanoramaScrollView.Get())
    {
        list->ClearCells();
        list->Load(&list->GetSceneObject(), model);
    }

    if (mMarkerIconSelector)
    {
        mMarkerIconSelector->SetActive(isEnableMarkerIconSelector);
    }
    GetSceneObject().SetActive(true);
}

void MarkerEditorPanoramaSelector::Release()
{
    if (Engine::EndlessList* list = mPanoramaScrollView.Get())
    {
        list->ClearCells();
    }
    GetSceneObject().SetActive(false);
}

void MarkerEditorPanoramaSelector::InitializeButtonEvent()
{
    if (Engine::Button* cancel = mButtonCancel.Get())
    {
        // This runs again at every Initialize with the icon selector on, so old listeners are
        // cleared or one tap would act several times.
        cancel->GetOnClick().RemoveAllListeners();
        cancel->GetOnClick().AddListener([] {
            UI::UIAlertManager::Instance()->Show(
                Localized("Alert-DeleteMarker"), Localized("Confirm"), Localized("Cancel"), nullptr,
                [] { QueueAttribute(MarkerEditor::DataAction::Delete, ""); });
        });
    }
    // Relies on the values from LL to Default being consecutive. An icon without a slot or a
    // button set in the scene yields null, which the overload skips.
    for (int value = static_cast<int>(Icon::LL); value <= static_cast<int>(Icon::Default); ++value)
    {
        auto icon = static_cast<Icon>(value);
        InitializeButtonEvent(GetTargetButton(icon), icon);
    }
}

void MarkerEditorPanoramaSelector::InitializeButtonEvent(Engine::Button* button, Icon type)
{
    if (button == nullptr)
    {
        return;
    }
    button->GetOnClick().RemoveAllListeners();
    button->GetOnClick().AddListener([type] { UpdateMarkerIcon(type); });
}

Engine::Button* MarkerEditorPanoramaSelector::GetTargetButton(Icon type) const
{
    int slot = Slot(type);
    return slot >= 0 ? mButtonMarkers[slot].Get() : nullptr;
}

Engine::SceneObject* MarkerEditorPanoramaSelector::GetTargetSelectedIcon(Icon type) const
{
    int slot = Slot(type);
    return slot >= 0 ? mButtonSelectedIcons[slot].Get() : nullptr;
}

void MarkerEditorPanoramaSelector::UpdateMarkerIcon(Icon type)
{
    QueueAttribute(MarkerEditor::DataAction::UpdateIcon,
                   StandPointHelper::MarkerEditorIconTypeToServerData(type));
}

}  // namespace Quorvane::Module::StandPoint
