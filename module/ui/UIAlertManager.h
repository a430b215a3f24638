#pragma once
// The module's one modal alert panel: a title, a message and either one confirm button or a
// yes/no pair. Callers pass texts they have already localized and the action of each button; the
// panel opens and closes with its tween group's animation, and a button's action runs once, when
// the closing animation it started has finished. The last Show wins; there is no queue. The
// references are parts of the alert panel, set in the scene.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "module/core/Singleton.h"
#include "module/ui/TweenGroupController.h"

namespace Quorvane::Module::UI {

// An alert described without showing it: its message.
class UIAlertParamBase
{
public:
    virtual ~UIAlertParamBase() = default;
    const std::string& Content() const { return mContent; }
    void SetContent(std::string message) { mContent = std::move(message); }

protected:
    std::string mContent;
};

class UIAlertParamConfirm : public UIAlertParamBase
{
public:
    const std::function<void()>& CallbackConfirm() const { return mCallbackConfirm; }
    const std::string& ButtonTitleConfirm() const { return mButtonTitleConfirm; }
    void SetButtonSetting(std::string btnTitle, std::function<void()> btnCallback)
    {
        mButtonTitleConfirm = std::move(btnTitle);
        mCallbackConfirm = std::move(btnCallback);
    }

private:
    std::function<void()> mCallbackConfirm;
    std::string mButtonTitleConfirm;
};

class UIAlertParamDouble : public UIAlertParamBase
{
public:
    const std::function<void()>& CallbackYes() const { return mCallbackYes; }
    const std::function<void()>& CallbackNo() const { return mCallbackNo; }
    const std::string& ButtonTitleYes() const { return mButtonTitleYes; }
    const std::string& ButtonTitleNo() const { return mButtonTitleNo; }
    void SetButtonTitle(std::string buttonYes, std::string buttonNo)
    {
        mButtonTitleYes = std::move(buttonYes);
        mButtonTitleNo = std::move(buttonNo);
    }
    void SetButtonCallback(std::function<void()> callbackNo, std::function<void()> callbackYes)
    {
        mCallbackNo = std::move(callbackNo);
        mCallbackYes = std::move(callbackYes);
    }

private:
    std::function<void()> mCallbackYes;
    std::function<void()> mCallbackNo;
    std::string mButtonTitleYes;
    std::string mButtonTitleNo;
};

class UIAlertManager : public Singleton<UIAlertManager>
{
public:
    using Callback = std::function<void()>;

    enum class ButtonFormat : std::int32_t
    {
        Single = 0,
        Mutil = 1,
    };

    // Scene references.
    Engine::Ref<TweenGroupController> TweenController;
    Engine::Ref<Engine::Button> BtnYes;
    Engine::Ref<Engine::Button> BtnNo;
    Engine::Ref<Engine::Button> BtnConfirm;
    Engine::Ref<Engine::TextLabel> BtnYesText;
    Engine::Ref<Engine::TextLabel> BtnNoText;
    Engine::Ref<Engine::TextLabel> BtnConfirmText;
    Engine::Ref<Engine::TextLabel> DisplayTitle;
    Engine::Ref<Engine::TextLabel> DisplayMessage;

    // Two buttons; the no-action comes before the yes-action.
    void Show(const std::string& message, const std::string& titleYes, const std::string& titleNo,
              Callback callbackNo, Callback callbackYes);
    void Show(const std::string& title, const std::string& message, const std::string& titleYes,
              const std::string& titleNo, Callback callbackNo, Callback callbackYes);
    // One confirm button.
    void Show(const std::string& message, const std::string& btnTitleConfirm, Callback callback);
    void Show(const std::string& title, const std::string& message, const std::string& btnTitleConfirm,
              Callback callback);
    // Plays the closing animation; no action runs.
    void Close();

    void Initialize(const std::string& message, ButtonFormat format);
    void SwitchUIView(ButtonFormat format);
    static void SetButtonEvent(Engine::Button* btn, Callback btnEvent);
    // Closes the panel and runs `callback` once, when the closing animation has finished.
    void ExecuteCallback(Callback callback);
};

}  // namespace Quorvane::Module::UI
