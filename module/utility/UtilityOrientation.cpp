/*
 * Turns an orientation key into screen settings: the four rotation permissions first, then the
 * orientation itself. An absent key is logged as empty text and changes nothing, and an unknown
 * one falls through the comparisons with the same result.
 */
#include "module/utility/UtilityOrientation.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"

namespace Quorvane::Module::Utility {

using Engine::Screen;
using Engine::ScreenOrientation;

void UtilityOrientation::SetScreenOrientation(const std::optional<std::string>& orientationKey)
{
    Engine::Log::Info("[UtilityOrientation.SetScreenOrientation] Orientation key = " +
                      orientationKey.value_or(""));
    if (!orientationKey)
    {
        return;
    }
    const std::string& key = *orientationKey;
    if (key == KeyAutoRotation)
    {
        SetAutoScreenRotation(true);
        Screen::SetOrientation(ScreenOrientation::AutoRotation);
    }
    else if (key == KeyLandscape)
    {
        // Withdraws the permissions an earlier "auto" may have granted: after "auto" and then
        // "landscapeLeft", all four go from true to false.
        SetAutoScreenRotation(false);
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    }
    else if (key == KeyPortrait)
    {
        SetAutoScreenRotation(false);
        Screen::SetOrientation(ScreenOrientation::Portrait);
    }
}

void UtilityOrientation::SetAutoScreenRotation(bool value)
{
    Screen::SetAutorotateToPortrait(value);
    Screen::SetAutorotateToPortraitUpsideDown(value);
    Screen::SetAutorotateToLandscapeLeft(value);
    Screen::SetAutorotateToLandscapeRight(value);
}

}  // namespace Quorvane::Module::Utility
