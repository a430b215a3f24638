/*
 * Runs one marker click from start to close. InitializeThenExecute stores the click in the members
 * and branches by mode; the ExecutePreview and ExecuteInGlass hooks of a card receiver lead back
 * to CallUIPreview or CallUIVRMode, which fill the card through RefreshUIView and play its tween
 * forward. Closing plays the same mTweener backwards, started by the button, the gaze or Release.
 * Receivers have to be owned by a shared_ptr, since the callbacks are built with shared_from_this.
 */
#include "module/standpoint/StandPointEventReceiverBase.h"

#include <string>

#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "module/core/EventManager.h"
#include "module/core/commands/NotifyEditorChangeStateCommand.h"
#include "module/core/commands/NotifyEditorClickMarkerCommand.h"
#include "module/editor/MarkerEditor.h"
#include "module/utility/FPSChecker.h"

namespace Quorvane::Module::StandPoint {

using Engine::Log;

namespace {

// Lets the error lines name a transform that may be null.
std::string NameOf(const Engine::Transform* transform)
{
    return transform != nullptr ? transform->GetSceneObject().GetName() : std::string("null");
}

// The badge's collider, which the headset's gaze hits.
Engine::Component* FindBadgeCollider(const StandPointBehaviour& badge)
{
    return badge.GetSceneObject().GetComponent<Engine::BoxCollider>();
}

}  // namespace

// Every member is set before the branch, because the Execute hooks take no arguments and read the
// click from the members. The mode kept here also decides later how Release closes.
void StandPointEventReceiverBase::InitializeThenExecute(
    StandPointMode mode, std::shared_ptr<StandPointEventResourcesWrapper> resources,
    StandPointBehaviour* behaviour, StandPointData::Ptr point)
{
    mEventMode = mode;
    mResourcesGetter = std::move(resources);
    mItemBehaviour = behaviour;
    mItemData = std::move(point);
    EventRelative::EventManager* bus = EventRelative::EventManager::Instance();
    switch (mode)
    {
        case StandPointMode::Edit:
            // Editing opens no card, so Release has nothing to undo in this mode.
            bus->QueueEvent(std::make_shared<NotifyEditorClickMarkerCommand>(mItemData, mItemBehaviour));
            return;
        case StandPointMode::VRPreview:
        {
            bus->QueueEvent(
                std::make_shared<NotifyEditorChangeStateCommand>(true, MarkerEditor::State::Idle));
            // ExecutePreview is left to the FPSChecker callback instead of running here. The
            // captured pointer keeps the receiver alive until then, even if the controller has let
            // go of it.
            std::shared_ptr<StandPointEventReceiverBase> self = shared_from_this();
            FPS::FPSChecker::Instance()->Stall(1, [self] { self->ExecutePreview(); });
            return;
        }
        case StandPointMode::InGlass:
            ExecuteInGlass();
            return;
    }
    // Reached only by a value outside the three named modes, as each case returns.
    Log::Error("[StandPointEventReceiverBase.InitializeThenExecute] Current mode [" +
               StandPointModeName(mode) + "] is invalid");
}

void StandPointEventReceiverBase::Release()
{
    switch (mEventMode)
    {
        case StandPointMode::InGlass:
            ReleaseInGlass();
            return;
        case StandPointMode::VRPreview:
            ClosePreviewUI();
            return;
        case StandPointMode::Edit:
            return;
    }
    Log::Error("[StandPointEventReceiverBase.Release] Current mode [" + StandPointModeName(mEventMode) +
               "] is invalid");
}

// Shared by the card's button and Release. OnLeavePreviewUI runs at once and
// OnTweenerReverseFinished only after the animation; with no card opened mTweener is empty, so
// just the first of them runs.
void StandPointEventReceiverBase::ClosePreviewUI()
{
    OnLeavePreviewUI();
    std::shared_ptr<StandPointEventReceiverBase> self = shared_from_this();
    ExecuteTweener(mTweener.Get(), false, [self] { self->OnTweenerReverseFinished(); });
}

void StandPointEventReceiverBase::ExecuteTweener(Engine::TweenPlayer* tweener, bool forward,
                                                 std::function<void()> callback)
{
    // Without a tweener the callback is dropped, not called, so nothing that must happen in every
    // case may depend on it.
    if (tweener == nullptr)
    {
        return;
    }
    // Set before Play, so the callback is in place however soon the run ends.
    tweener->SetOnFinished(std::move(callback));
    tweener->Play(forward);
}

// Checks the button and the tweener before touching the card, so a card lacking either is neither
// filled nor played.
void StandPointEventReceiverBase::CallUIPreview(Engine::Transform* card)
{
    if (card == nullptr)
    {
        return;
    }
    Engine::Button* button = card->GetSceneObject().GetComponentInChildren<Engine::Button>(true);
    if (button == nullptr)
    {
        Log::Error("[StandPointEventReceiverBase.ExecutePreview] Can not find component [Button] on [" +
                   NameOf(card) + "]");
        return;
    }
    mTweener = card->GetSceneObject().GetComponent<Engine::TweenPlayer>();
    if (!mTweener)
    {
        Log::Error("[StandPointEventReceiverBase.RefreshUIView] Can not find component [TweenPlayer] on [" +
                   NameOf(card) + "]");
        return;
    }
    std::shared_ptr<StandPointEventReceiverBase> self = shared_from_this();
    // The same card serves one click after another. Without this, a press would also run the close
    // step of earlier receivers, which their listeners would keep alive.
    button->GetOnClick().RemoveAllListeners();
    button->GetOnClick().AddListener([self] { self->ClosePreviewUI(); });
    // Filled before the animation starts, so the card doesn't open with the previous marker's
    // content.
    RefreshUIView(card);
    ExecuteTweener(mTweener.Get(), true, [self] { self->OnTweenerForwardFinished(); });
}

// Places the card near the viewer, hides the badge, and opens the card; the gaze watch starts only
// after the opening has finished. The checks for tweener and collider come before the badge is
// hidden, so a failed one leaves the badge active.
void StandPointEventReceiverBase::CallUIVRMode(Engine::Transform* card)
{
    StandPointBehaviour* badge = mItemBehaviour.Get();
    if (card == nullptr || badge == nullptr)
    {
        return;
    }
    Engine::Transform* root = mResourcesGetter != nullptr ? mResourcesGetter->CurvedUIRoot() : nullptr;
    card->SetParent(root, false);
    card->SetAsLastSibling();
    card->SetLocalPosition(Engine::Vector3::Zero());
    card->SetLocalRotation(Engine::Quaternion::Identity());
    card->SetLocalScale(Engine::Vector3::One());
    Engine::Camera* camera = Engine::Camera::GetMain();
    Engine::Vector3 eye = camera != nullptr ? camera->GetTransform().GetPosition() : Engine::Vector3::Zero();
    // One unit from the eye, along the badge's direction as measured from the world origin. With
    // the eye at (1, 2, 0) and the badge at (0, 0, 10), the normalized direction is (0, 0, 1) and
    // the card lands at (1, 2, 1). With no main camera the eye counts as (0, 0, 0).
    card->SetPosition(eye + badge->GetTransform().GetPosition().Normalized());
    card->SetLocalRotation(badge->GetTransform().GetRotation());
    card->SetLocalScale(mResourcesGetter != nullptr ? mResourcesGetter->VRModeUIScaleSize()
                                                    : Engine::Vector3::One());

    mTweener = card->GetSceneObject().GetComponent<Engine::TweenPlayer>();
    if (!mTweener)
    {
        Log::Error("[StandPointEventReceiverBase.ExecuteInGlass] Can not find component [TweenPlayer] on [" +
                   NameOf(card) + "]");
        return;
    }
    mDetecterCollider = FindBadgeCollider(*badge);
    if (!mDetecterCollider)
    {
        Log::Error("[StandPointEventReceiverBase.ExecuteInGlass] Can not find component [BoxCollider] on [" +
                   badge->GetSceneObject().GetName() + "]");
        return;
    }
    // The badge's whole object goes inactive, so the gaze can't hit it while the card is open;
    // both close paths switch it on again.
    mDetecterCollider->GetSceneObject().SetActive(false);
    RefreshUIView(card);
    std::shared_ptr<StandPointEventReceiverBase> self = shared_from_this();
    // The callback runs after the animation, so the card is held by Ref and checked again for null
    // there.
    Engine::Ref<Engine::Transform> cardRef(card);
    ExecuteTweener(mTweener.Get(), true, [self, cardRef] {
        self->OnTweenerForwardFinished();
        Engine::Transform* opened = cardRef.Get();
        // Looked up only now, so mDetecter stays empty during the opening and a gaze that strays
        // in that time doesn't close the card.
        self->mDetecter = opened != nullptr
                              ? opened->GetSceneObject().GetComponentInChildren<VR::VRGazeLeaveDetecter>(true)
                              : nullptr;
        if (!self->mDetecter)
        {
            Log::Error(
                "[StandPointEventReceiverBase.ExecuteInGlass] Can not find component "
                "[StandPointGazeLeaveDetecter] on [" +
                NameOf(opened) + "]");
            return;
        }
        self->mDetecter->SetLeaveCallback("", [self] {
            if (VR::VRGazeLeaveDetecter* detecter = self->mDetecter.Get())
            {
                detecter->Release();
            }
            // The badge returns only when the reverse run has ended, after the subclass hook, so
            // it can't be hit while the card is still closing.
            ExecuteTweener(self->mTweener.Get(), false, [self] {
                self->OnTweenerReverseFinished();
                if (self->mDetecterCollider)
                {
                    self->mDetecterCollider->GetSceneObject().SetActive(true);
                }
                if (VR::VRGazeLeaveDetecter* detecter = self->mDetecter.Get())
                {
                    detecter->GetTransform().SetParent(nullptr);
                }
            });
        });
    });
}

// The close path for a release from outside, with the same end steps as a gaze leave. If it comes
// during the opening, mDetecter is still empty and skipped, but the badge is already hidden and
// gets switched on again here. Before any card has opened, mTweener is empty and nothing plays.
void StandPointEventReceiverBase::ReleaseInGlass()
{
    if (VR::VRGazeLeaveDetecter* detecter = mDetecter.Get())
    {
        detecter->Release();
    }
    std::shared_ptr<StandPointEventReceiverBase> self = shared_from_this();
    ExecuteTweener(mTweener.Get(), false, [self] {
        self->OnTweenerReverseFinished();
        if (VR::VRGazeLeaveDetecter* detecter = self->mDetecter.Get())
        {
            detecter->GetTransform().SetParent(nullptr);
        }
        if (self->mDetecterCollider)
        {
            self->mDetecterCollider->GetSceneObject().SetActive(true);
        }
    });
}

}  // namespace Quorvane::Module::StandPoint
