/*
 * Polls a condition once per frame until it holds or time runs out, and adapts text to the current
 * language. A category lookup falls back to its key. The Arabic conversion decodes UTF-8 to code
 * points, cuts them into pieces with the shared character checker, and joins the pieces backwards.
 */
#include "module/utility/UtilityCommon.h"

#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/text/Utf8.h"
#include "module/ui/Localization.h"

namespace Quorvane::Module::Utility {

bool UtilityCommon::IsEditorMode() { return Engine::Application::IsEditor(); }

Engine::Task<> UtilityCommon::WaitForAllResponseComeBack(std::function<bool()> condition)
{
    float elapsed = 0.0f;
    const float limit = mWaitLimitSeconds;
    while (true)
    {
        // Checked before the limit, so an answer that arrives on the last check still counts. With
        // frames of 0.5 s, elapsed is 15.0 after 30 frames, which is not over the limit; the wait
        // gives up after the 31st, at 15.5.
        if (condition())
        {
            co_return;
        }
        if (elapsed > limit)
        {
            Engine::Log::Warning("[Utility.WaitForAllResponseComeBack] Timeout.");
            co_return;
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
}

bool UtilityCommon::ArabicCharacterChecker::IsMatch(char32_t c) const
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFC3F) ||
           (c >= 0xFE70 && c <= 0xFEFC);
}

const UtilityCommon::ArabicCharacterChecker& UtilityCommon::RegexChecker()
{
    static const ArabicCharacterChecker checker;
    return checker;
}

std::shared_ptr<Engine::Sprite> UtilityCommon::ConvertTexture2DToSprite(
    std::shared_ptr<Engine::Texture2D> texture)
{
    return Engine::Sprite::FromTexture(std::move(texture));
}

std::string UtilityCommon::GetLocalizedCatagory(const std::string& text)
{
    Engine::Log::Info("[UtilityCommon.GetLocalizedCatagory] Localized Catagory Key = " + text);
    i18n::Localization* localization = i18n::Localization::Instance();
    std::string value = localization->IsContainsKey(text) ? localization->GetLocalizeValue(text) : "";
    // A missing key and an empty translation both arrive here as an empty string.
    return value.empty() ? text : value;
}

std::string UtilityCommon::ConvertToSupportArabicWordIfSystemLanguageIsArabic(const std::string& wordOriginal)
{
    if (wordOriginal.empty() || !i18n::Localization::Instance()->IsArabic())
    {
        return wordOriginal;
    }
    // Each matching character is a piece of its own and each run of others is one piece: "ab", X,
    // Y, "12" with X and Y Arabic becomes "12", Y, X, "ab".
    std::vector<std::u32string> pieces;
    std::u32string pending;
    for (char32_t c : Engine::Utf8::Decode(wordOriginal))
    {
        if (RegexChecker().IsMatch(c))
        {
            if (!pending.empty())
            {
                pieces.push_back(std::move(pending));
                // A moved-from string has an unspecified value, so it is emptied before the next
                // run.
                pending.clear();
            }
            pieces.emplace_back(1, c);
        }
        else
        {
            pending.push_back(c);
        }
    }
    if (!pending.empty())
    {
        pieces.push_back(std::move(pending));
    }
    std::u32string word;
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
    {
        word += *piece;
    }
    return Engine::Utf8::Encode(word);
}

}  // namespace Quorvane::Module::Utility
