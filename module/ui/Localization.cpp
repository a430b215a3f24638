/*
 * Maps the name of the system language to a culture code, makes that culture current in the shared
 * LocalizationTable, and forwards key lookups to the same table. Initialize has to run before
 * lookups can follow the device language. IsArabic does not depend on it, since it asks for the
 * system language again on each call.
 */
#include "module/ui/Localization.h"

#include <utility>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/text/LocalizationTable.h"
#include "module/utility/UtilityCommon.h"

namespace Quorvane::Module::i18n {

using Engine::Application;
using Engine::LocalizationTable;
using Engine::Log;

namespace {

struct LanguageCulture
{
    const char* language;
    const char* culture;
};

// Searched from the top with an exact, case-sensitive comparison. Plain "Chinese" shares zh-TW
// with "ChineseTraditional"; only "ChineseSimplified" leads to zh-CN.
constexpr LanguageCulture kCultures[] = {
    {"Arabic", "ar"},
    {"Chinese", "zh-TW"},
    {"ChineseTraditional", "zh-TW"},
    {"ChineseSimplified", "zh-CN"},
    {"Dutch", "nl-NL"},
    {"English", "en-US"},
    {"French", "fr-FR"},
    {"German", "de"},
    {"Japanese", "ja-JP"},
};

}  // namespace

Localization::Localization() = default;
Localization::~Localization() = default;

void Localization::Initialize(std::function<std::string()> funcForSpecialCase)
{
    mProcessSpecialCaseFunc = std::move(funcForSpecialCase);
    std::string code = GetLanguageCode();
    LocalizationTable& table = LocalizationTable::Shared();
    // The default is set before the support check, so it is in place even when the method returns
    // early and leaves the current culture untouched.
    table.SetDefaultCulture("zh-TW");
    if (!table.SupportsCulture(code))
    {
        Log::Error("[Localization.Initialize] Doesn't support [" + code + "]");
        return;
    }
    Log::Info("[Localization.Initialize] Current key = " + code);
    table.SetCurrentCulture(code);
}

std::string Localization::GetLanguageCode() const
{
    std::string language = GetCurLocalizeSystemLanguage();
    for (const LanguageCulture& entry : kCultures)
    {
        if (language == entry.language)
        {
            return entry.culture;
        }
    }
    // A language outside kCultures, such as "Korean", ends here and gets en-US, which is not the
    // table's default culture of zh-TW.
    Log::Warning("[Localization.GetLanguageCode] Unknown code = " + language);
    return "en-US";
}

std::string Localization::GetCurLocalizeSystemLanguage() const
{
    return Utility::UtilityCommon::IsEditorMode() ? mTestLanguage : Application::GetSystemLanguage();
}

bool Localization::IsContainsKey(const std::string& key) const
{
    return LocalizationTable::Shared().ContainsKey(key);
}

std::string Localization::GetLocalizeValue(const std::string& key) const
{
    std::optional<std::string> text = LocalizationTable::Shared().GetText(key);
    // The optional tells a missing key from a key whose text is empty; the latter is returned
    // without an error.
    if (!text)
    {
        Log::Error("[Localization.GetLocalizeValue] Executer not contain key = " + key);
        return "";
    }
    return *text;
}

}  // namespace Quorvane::Module::i18n
