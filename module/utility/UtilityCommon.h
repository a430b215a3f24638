#pragma once
// Small shared operations: the run mode, the bounded wait for answers, localized category names
// and right-to-left word order.

#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Task.h"

namespace Quorvane::Module::Utility {

class UtilityCommon
{
public:
    // True only inside the desktop authoring environment; device builds get false.
    static bool IsEditorMode();

    // Waits until `condition` holds, giving up (with a log line) at the first check after more
    // than 15 seconds. The caller is not told which way it ended.
    static Engine::Task<> WaitForAllResponseComeBack(std::function<bool()> condition);

    // Matches one character of Arabic letters or Arabic presentation forms: the ranges
    // U+0600-U+06FF, U+0750-U+077F, U+FB50-U+FC3F and U+FE70-U+FEFC.
    struct ArabicCharacterChecker
    {
        bool IsMatch(char32_t character) const;
    };
    static const ArabicCharacterChecker& RegexChecker();

    // The localized text of the category key when the table has a non-empty one, else the key.
    static std::string GetLocalizedCatagory(const std::string& text);
    // In Arabic, reverses the Arabic letters one by one and mirrors the places of the runs of
    // other characters (each run keeps its inner order); otherwise returns the word unchanged.
    static std::string ConvertToSupportArabicWordIfSystemLanguageIsArabic(const std::string& wordOriginal);

    // A sprite of the whole texture, (0, 0) to (width, height) in pixels, pivot at the centre;
    // none for no texture.
    static std::shared_ptr<Engine::Sprite> ConvertTexture2DToSprite(
        std::shared_ptr<Engine::Texture2D> texture);

    static constexpr float mWaitLimitSeconds = 15.0f;
};

}  // namespace Quorvane::Module::Utility
