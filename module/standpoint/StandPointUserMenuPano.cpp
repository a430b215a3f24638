/*
 * Binds four buttons to the caller's actions and plays a tween group forwards to show the menu or
 * backwards to hide it.
 */
#include "module/standpoint/StandPointUserMenuPano.h"

#include <utility>

namespace Quorvane::Module::StandPoint {

namespace {

// Clearing first keeps repeated TurnOn calls from stacking actions on one click. An unset button
// is skipped.
void Bind(const Engine::Ref<Engine::Button>& target, std::function<void()> action)
{
    Engine::Button* button = target.Get();
    if (button == nullptr)
    {
        return;
    }
    button->GetOnClick().RemoveAllListeners();
    button->GetOnClick().AddListener([action = std::move(action)] {
        // Calling an empty std::function throws, so a button given no action does nothing when
        // clicked.
        if (action)
        {
            action();
        }
    });
}

}  // namespace

void StandPointUserMenuPano::TurnOn(std::function<void()> onEditAngle, std::function<void()> onEditPano,
                                    std::function<void()> onReturn, std::function<void()> onCancel)
{
    Bind(BtnEditViewAngle, std::move(onEditAngle));
    Bind(BtnEditPanorama, std::move(onEditPano));
    Bind(BtnReturn, std::move(onReturn));
    Bind(BtnCancel, std::move(onCancel));
    if (TweenGroupController* tweens = TweenerPano.Get())
    {
        tweens->Play(true);
    }
}

// The buttons keep their actions; the next TurnOn replaces them.
void StandPointUserMenuPano::TurnOff()
{
    if (TweenGroupController* tweens = TweenerPano.Get())
    {
        tweens->Play(false);
    }
}

}  // namespace Quorvane::Module::StandPoint
