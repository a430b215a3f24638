/*
 * Opens the tag card through the base class and ties the menu's content to it: Init when the card
 * is filled, Release when it closes.
 */
#include "module/standpoint/StandPointEventReceiverTag.h"

#include <string>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Module::StandPoint {

namespace {

// Turns a missing menu into a null card, at which the base class quietly returns.
Engine::Transform* TransformOf(StandPointUserMenuTag* menu)
{
    return menu != nullptr ? &menu->GetTransform() : nullptr;
}

}  // namespace

StandPointUserMenuTag* StandPointEventReceiverTag::GetManagerInstance() const
{
    StandPointUserMenuTag* menu = nullptr;
    if (mResourcesGetter != nullptr)
    {
        // Both card receivers and their closing hooks run only in preview or headset mode, so
        // anything but VRPreview means the headset card.
        menu = mEventMode == StandPointMode::VRPreview ? mResourcesGetter->OverlayUITag()
                                                       : mResourcesGetter->VRModeUITag();
    }
    if (menu == nullptr)
    {
        Engine::Log::Error(
            "[StandPointEventReceiverTag.GetManagerInstance] Can't find [StandPointUserMenuTag] manager in "
            "[" +
            StandPointModeName(mEventMode) + "] mode");
    }
    return menu;
}

void StandPointEventReceiverTag::ExecutePreview()
{
    CallUIPreview(TransformOf(mResourcesGetter != nullptr ? mResourcesGetter->OverlayUITag() : nullptr));
}

void StandPointEventReceiverTag::ExecuteInGlass()
{
    CallUIVRMode(TransformOf(mResourcesGetter != nullptr ? mResourcesGetter->VRModeUITag() : nullptr));
}

void StandPointEventReceiverTag::RefreshUIView(Engine::Transform* /*menuRoot*/)
{
    if (StandPointUserMenuTag* menu = GetManagerInstance())
    {
        menu->Init(mItemData, mEventMode);
    }
}

// A preview close reaches the menu's Release twice, here at the start and again when the reverse
// animation ends, so that call has to bear repeating.
void StandPointEventReceiverTag::OnLeavePreviewUI()
{
    if (StandPointUserMenuTag* menu = GetManagerInstance())
    {
        menu->Release();
    }
}

// In the headset this is the only hook that releases the menu, once the card has played back.
void StandPointEventReceiverTag::OnTweenerReverseFinished()
{
    if (StandPointUserMenuTag* menu = GetManagerInstance())
    {
        menu->Release();
    }
}

}  // namespace Quorvane::Module::StandPoint
