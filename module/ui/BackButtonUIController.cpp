/*
 * Gives two mirrored buttons the same action and icon, and lets the current language decide which
 * one is visible. The language is read only inside SetActive, so a language change takes effect
 * when SetActive is next called.
 */
#include "module/ui/BackButtonUIController.h"

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "module/ui/Localization.h"
#include "module/utility/UtilityUI.h"

namespace Quorvane::Module::UI {

void BackButtonUIController::Initialize(const std::function<void()>& action)
{
    // An empty function is refused before either button is touched, so both keep their earlier
    // action.
    if (!action)
    {
        Engine::Log::Warning("[BackButtonUIController.Initialize] Button action can't be null.");
        return;
    }
    Utility::UtilityUI::SetButtonEvent(mButtonL.Get(), action);
    Utility::UtilityUI::SetButtonEvent(mButtonR.Get(), action);
}

void BackButtonUIController::SetActive(bool value)
{
    bool arabic =
        i18n::Localization::Instance()->GetCurLocalizeSystemLanguage() == i18n::Localization::Arabic;
    if (Engine::Button* left = mButtonL.Get())
    {
        // With value true and Arabic, the left copy gets false and the right one true.
        left->GetSceneObject().SetActive(value && !arabic);
    }
    if (Engine::Button* right = mButtonR.Get())
    {
        right->GetSceneObject().SetActive(value && arabic);
    }
}

void BackButtonUIController::SetIcon(int state)
{
    const std::shared_ptr<Engine::Sprite>& picture = state != 0 ? mIconVR : mIconPreview;
    if (Engine::Image* left = mIconL.Get())
    {
        left->SetSprite(picture);
    }
    if (Engine::Image* right = mIconR.Get())
    {
        right->SetSprite(picture);
    }
}

}  // namespace Quorvane::Module::UI
