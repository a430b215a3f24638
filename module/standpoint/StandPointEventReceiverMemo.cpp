/*
 * Supplies the base class with the note card of each mode and writes the marker's description into
 * it; opening and closing stay with the base.
 */
#include "module/standpoint/StandPointEventReceiverMemo.h"

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace Quorvane::Module::StandPoint {

void StandPointEventReceiverMemo::ExecutePreview()
{
    CallUIPreview(mResourcesGetter != nullptr ? mResourcesGetter->OverlayUINote() : nullptr);
}

void StandPointEventReceiverMemo::ExecuteInGlass()
{
    CallUIVRMode(mResourcesGetter != nullptr ? mResourcesGetter->VRModeUINote() : nullptr);
}

void StandPointEventReceiverMemo::RefreshUIView(Engine::Transform* menuRoot)
{
    // Returning early doesn't stop the card: the caller still plays it open.
    if (menuRoot == nullptr)
    {
        return;
    }
    auto* text = menuRoot->GetSceneObject().GetComponentInChildren<Engine::TextLabel>(true);
    if (text == nullptr)
    {
        Engine::Log::Error("[StandPointEventReceiverMemo.RefreshUIView] Can not find component [Text] on [" +
                           menuRoot->GetSceneObject().GetName() + "]");
        return;
    }
    // A missing item or description writes an empty text, which clears what the last memo left on
    // the card.
    text->SetText(mItemData != nullptr ? mItemData->Description().value_or("") : "");
}

}  // namespace Quorvane::Module::StandPoint
