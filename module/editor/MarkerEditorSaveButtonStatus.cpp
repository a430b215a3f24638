/*
 * Applies one yes-or-no answer to both the image's colour and the button; nothing is polled, so
 * the answer is asked for only when CheckStatus is called.
 */
#include "module/editor/MarkerEditorSaveButtonStatus.h"

namespace Quorvane::Module::StandPoint {

void MarkerEditorSaveButtonStatus::CheckStatus()
{
    Apply(mIsStatusValidCallback ? mIsStatusValidCallback() : false);
}

void MarkerEditorSaveButtonStatus::Release()
{
    // Drops whatever the callback captured.
    mIsStatusValidCallback = nullptr;
    Apply(true);
}

void MarkerEditorSaveButtonStatus::Apply(bool isActive)
{
    if (Engine::Image* image = mImage.Get())
    {
        image->SetColor(isActive ? mColorActive : mColorInactive);
    }
    if (Engine::Button* button = mButton.Get())
    {
        button->SetEnabled(isActive);
    }
}

}  // namespace Quorvane::Module::StandPoint
