/*
 * Checks how a device language name becomes a culture code and how that code selects the texts of
 * the localization table. The language comes from the system or, in editor mode, from a test
 * setting; initialization turns it into a code and makes that the table's culture, which lookups
 * then use. Table and language are shared by all tests, so these tests change them and leave it to
 * the base fixture to restore them.
 */
#include "module/ui/Localization.h"

#include <gtest/gtest.h>

#include "tests/module/ui/LocalizationFixture.h"

namespace Quorvane::Module::i18n {
namespace {

using Engine::LocalizationTable;

class LocalizationTest : public LocalizationFixture
{
};

TEST_F(LocalizationTest, EachSystemLanguageMapsToItsCulture)
{
    struct Case
    {
        const char* language;
        const char* code;
        const char* confirm;
    };
    // Plain Chinese maps to the traditional culture. Japanese expects the same word as zh-TW, so
    // for that row only the code checks tell the two apart.
    const Case cases[] = {
        {"Arabic", "ar", "تأكيد"},
        {"Chinese", "zh-TW", "確認"},
        {"ChineseTraditional", "zh-TW", "確認"},
        {"ChineseSimplified", "zh-CN", "确认"},
        {"Dutch", "nl-NL", "Bevestigen"},
        {"English", "en-US", "Confirm"},
        {"French", "fr-FR", "Confirmer"},
        {"German", "de", "Bestätigen"},
        {"Japanese", "ja-JP", "確認"},
    };
    for (const Case& c : cases)
    {
        // Without this, the second zh-TW row would pass on the log line left by the first.
        Logs().Clear();
        Localization* localization = UseLanguage(c.language);
        EXPECT_EQ(localization->GetLanguageCode(), c.code) << c.language;
        EXPECT_EQ(LocalizationTable::Shared().GetCurrentCulture(), c.code);
        EXPECT_EQ(localization->GetLocalizeValue("Confirm"), c.confirm) << c.language;
        EXPECT_TRUE(Logs().Has(std::string("[Localization.Initialize] Current key = ") + c.code));
        EXPECT_EQ(Logs().CountPrefix("[Localization.GetLanguageCode] Unknown code = "), 0) << c.language;
    }
}

TEST_F(LocalizationTest, AnUnmappedLanguageFallsBackToEnglishWithOneLine)
{
    Localization* localization = UseLanguage("Czech");
    // Counted before GetLanguageCode is called again below, so the figure covers initialization
    // alone.
    EXPECT_EQ(Logs().Count("[Localization.GetLanguageCode] Unknown code = Czech"), 1);
    EXPECT_EQ(localization->GetLanguageCode(), "en-US");
    // Key and text are the same word here, but a missing key would give an empty text, so this
    // still shows that the entry was found.
    EXPECT_EQ(localization->GetLocalizeValue("Cancel"), "Cancel");
}

TEST_F(LocalizationTest, AnUnsupportedCultureKeepsTheDefaultCultureButStaysArabicForMirroring)
{
    // Removed before UseLanguage because Initialize is where support for the culture is checked.
    LocalizationTable::Shared().RemoveCulture("ar");
    Localization* localization = UseLanguage("Arabic");
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "[Localization.Initialize] Doesn't support [ar]"));
    EXPECT_FALSE(Logs().Has("[Localization.Initialize] Current key = ar"));
    // This fallback differs from the one for an unmapped language: the table stays on its own
    // default, zh-TW, and does not go to en-US.
    EXPECT_EQ(LocalizationTable::Shared().GetCurrentCulture(), "zh-TW");
    EXPECT_EQ(localization->GetLocalizeValue("Confirm"), "確認");
    // The answer follows the requested language, not the culture the table ended up with.
    EXPECT_TRUE(localization->IsArabic());
}

TEST_F(LocalizationTest, EditorModeUsesTheTestLanguage)
{
    Engine::Application::SetSystemLanguage("English");
    Engine::Application::SetEditor(true);
    Localization* localization = Localization::Instance();
    // No Initialize follows, so both getters must work out their answer from the current mode and
    // language on each call.
    localization->SetTestLanguage("Japanese");
    EXPECT_EQ(localization->GetCurLocalizeSystemLanguage(), "Japanese");
    EXPECT_EQ(localization->GetLanguageCode(), "ja-JP");
    Engine::Application::SetEditor(false);
    EXPECT_EQ(localization->GetCurLocalizeSystemLanguage(), "English");
    EXPECT_EQ(localization->GetLanguageCode(), "en-US");
}

TEST_F(LocalizationTest, AMissingKeyLogsOncePerCallAndGivesTheEmptyText)
{
    Localization* localization = UseLanguage("English");
    EXPECT_FALSE(localization->IsContainsKey("NoSuchKey"));
    EXPECT_EQ(localization->GetLocalizeValue("NoSuchKey"), "");
    EXPECT_EQ(localization->GetLocalizeValue("NoSuchKey"), "");
    // Two lookups give two lines, so a miss is not remembered, and the IsContainsKey query above
    // adds none.
    EXPECT_EQ(Logs().Count("[Localization.GetLocalizeValue] Executer not contain key = NoSuchKey"), 2);
    EXPECT_TRUE(localization->IsContainsKey("DownloadInfo-Video"));
    EXPECT_EQ(localization->GetLocalizeValue("DownloadInfo-Video"), "Video");
}

}  // namespace
}  // namespace Quorvane::Module::i18n
