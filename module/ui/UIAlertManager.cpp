/*
 * Fills the alert panel, wires its buttons and drives the tween group that opens and closes it.
 * Show sets button labels and click handlers, then goes through Initialize, which sets the
 * message, picks the visible buttons and plays forward. A click leads to ExecuteCallback, which
 * leaves the action with the tween group and plays backward, so the action runs from the group's
 * finish callback.
 */
#include "module/ui/UIAlertManager.h"

#include <memory>

#include "engine/scene/SceneObject.h"

namespace Quorvane::Module::UI {

namespace {

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text)
{
    if (Engine::TextLabel* target = label.Get())
    {
        target->SetText(text);
    }
}

void SetShown(const Engine::Ref<Engine::Button>& button, bool shown)
{
    if (Engine::Button* target = button.Get())
    {
        target->GetSceneObject().SetActive(shown);
    }
}

}  // namespace

void UIAlertManager::Show(const std::string& message, const std::string& titleYes, const std::string& titleNo,
                          Callback callbackNo, Callback callbackYes)
{
    SetText(BtnYesText, titleYes);
    SetText(BtnNoText, titleNo);
    // The listener captures a plain `this`, so the manager must live as long as the listener can
    // be called.
    SetButtonEvent(BtnYes.Get(),
                   [this, callbackYes = std::move(callbackYes)] { ExecuteCallback(callbackYes); });
    SetButtonEvent(BtnNo.Get(), [this, callbackNo = std::move(callbackNo)] { ExecuteCallback(callbackNo); });
    Initialize(message, ButtonFormat::Mutil);
}

void UIAlertManager::Show(const std::string& title, const std::string& message, const std::string& titleYes,
                          const std::string& titleNo, Callback callbackNo, Callback callbackYes)
{
    Show(message, titleYes, titleNo, std::move(callbackNo), std::move(callbackYes));
    // Has to follow the inner Show, whose Initialize empties the title.
    SetText(DisplayTitle, title);
}

void UIAlertManager::Show(const std::string& message, const std::string& btnTitleConfirm, Callback callback)
{
    SetText(BtnConfirmText, btnTitleConfirm);
    SetButtonEvent(BtnConfirm.Get(), [this, callback = std::move(callback)] { ExecuteCallback(callback); });
    Initialize(message, ButtonFormat::Single);
}

void UIAlertManager::Show(const std::string& title, const std::string& message,
                          const std::string& btnTitleConfirm, Callback callback)
{
    Show(message, btnTitleConfirm, std::move(callback));
    SetText(DisplayTitle, title);
}

void UIAlertManager::Close()
{
    if (TweenGroupController* tween = TweenController.Get())
    {
        tween->Play(false);
    }
}

void UIAlertManager::Initialize(const std::string& message, ButtonFormat format)
{
    // Keeps an alert without a title from showing the previous one's; the titled overloads fill it
    // in afterwards.
    SetText(DisplayTitle, "");
    SetText(DisplayMessage, message);
    SwitchUIView(format);
    if (TweenGroupController* tween = TweenController.Get())
    {
        tween->Play(true);
    }
}

void UIAlertManager::SwitchUIView(ButtonFormat format)
{
    SetShown(BtnYes, format == ButtonFormat::Mutil);
    SetShown(BtnNo, format == ButtonFormat::Mutil);
    SetShown(BtnConfirm, format == ButtonFormat::Single);
}

void UIAlertManager::SetButtonEvent(Engine::Button* btn, Callback btnEvent)
{
    if (btn == nullptr)
    {
        return;
    }
    // The buttons are reused by every alert, so the previous alert's action must go before the new
    // one is added.
    btn->GetOnClick().RemoveAllListeners();
    btn->GetOnClick().AddListener(std::move(btnEvent));
}

void UIAlertManager::ExecuteCallback(Callback callback)
{
    // Runs the action once; the wrapper stays registered and does nothing at later finishes.
    auto pending = std::make_shared<Callback>(std::move(callback));
    TweenGroupController* tween = TweenController.Get();
    if (tween == nullptr)
    {
        return;
    }
    tween->SetOnFinishedCallback([pending] {
        if (*pending)
        {
            // Emptied before the call, so an action that plays the group again, for instance by
            // showing another alert, cannot be run a second time by that play's finish.
            Callback action = std::move(*pending);
            *pending = nullptr;
            action();
        }
    });
    // Comes after the callback is set, so this closing play ends with the new action and not an
    // earlier one.
    tween->Play(false);
}

}  // namespace Quorvane::Module::UI
