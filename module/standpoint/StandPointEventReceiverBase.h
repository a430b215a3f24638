#pragma once
// What a marker click does, by marker kind and mode: the editor hears of the click, the flat
// preview opens a card with a close button (or follows a hotspot), the headset opens a card in
// front of the badge that closes when the gaze leaves it. Receivers are shared objects: the
// callbacks they hand to cards and tweens keep them alive while those can still run.

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenPlayer.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointData.h"
#include "module/standpoint/StandPointEventResourcesWrapper.h"
#include "module/standpoint/StandPointMode.h"
#include "module/vr/VRGazeLeaveDetecter.h"

namespace Quorvane::Module::StandPoint {

class StandPointEventReceiverBase : public std::enable_shared_from_this<StandPointEventReceiverBase>
{
public:
    virtual ~StandPointEventReceiverBase() = default;

    void InitializeThenExecute(StandPointMode mode,
                               std::shared_ptr<StandPointEventResourcesWrapper> resources,
                               StandPointBehaviour* behaviour, StandPointData::Ptr point);
    void Release();

    StandPointMode EventMode() const { return mEventMode; }
    const StandPointData::Ptr& ItemData() const { return mItemData; }
    // The card opened last and whether it is opening or open (its animation played forward).
    Engine::TweenPlayer* OpenedCardTweener() const { return mTweener.Get(); }

protected:
    virtual void ExecutePreview() = 0;
    virtual void ExecuteInGlass() = 0;
    virtual void RefreshUIView(Engine::Transform* menuRoot) = 0;
    virtual void OnTweenerForwardFinished() {}
    virtual void OnTweenerReverseFinished() {}
    virtual void OnLeavePreviewUI() {}

    void CallUIPreview(Engine::Transform* card);
    void CallUIVRMode(Engine::Transform* card);
    void ReleaseInGlass();
    static void ExecuteTweener(Engine::TweenPlayer* tweener, bool forward, std::function<void()> callback);
    // The close step of a flat card: leave the card, then play it back.
    void ClosePreviewUI();

    StandPointMode mEventMode = StandPointMode::VRPreview;
    std::shared_ptr<StandPointEventResourcesWrapper> mResourcesGetter;
    Engine::Ref<StandPointBehaviour> mItemBehaviour;
    StandPointData::Ptr mItemData;
    Engine::Ref<Engine::TweenPlayer> mTweener;
    Engine::Ref<VR::VRGazeLeaveDetecter> mDetecter;
    Engine::Ref<Engine::Component> mDetecterCollider;
};

}  // namespace Quorvane::Module::StandPoint
