/*
 * Checks the two language-dependent helpers of UtilityCommon: looking up category names and
 * reordering words with Arabic letters. Each test first picks the language, since both results
 * depend on it.
 */
#include "module/utility/UtilityCommon.h"

#include <gtest/gtest.h>

#include "engine/text/LocalizationTable.h"
#include "tests/module/ui/LocalizationFixture.h"

namespace Quorvane::Module::Utility {
namespace {

class UtilityCommonLocalizationTest : public i18n::LocalizationFixture
{
};

TEST_F(UtilityCommonLocalizationTest, CategoriesAreLocalizedOrShownAsTheirKey)
{
    UseLanguage("German");
    // Stores an empty text, which must count like a missing one and show the key instead of a
    // blank.
    Engine::LocalizationTable::Shared().SetText("de", "EmptyRoom", "");
    EXPECT_EQ(UtilityCommon::GetLocalizedCatagory("Bedroom"), "Schlafzimmer");
    EXPECT_TRUE(Logs().Has("[UtilityCommon.GetLocalizedCatagory] Localized Catagory Key = Bedroom"));
    EXPECT_EQ(UtilityCommon::GetLocalizedCatagory("Wine cellar"), "Wine cellar");
    EXPECT_EQ(UtilityCommon::GetLocalizedCatagory("EmptyRoom"), "EmptyRoom");
    // Although two lookups found no usable text, none may log under this prefix.
    EXPECT_EQ(Logs().CountPrefix("[Localization.GetLocalizeValue]"), 0);
}

TEST_F(UtilityCommonLocalizationTest, ArabicLettersReverseWhileOtherRunsKeepTheirOrder)
{
    UseLanguage("Arabic");
    struct Case
    {
        const char* word;
        const char* converted;
    };
    // Each Arabic letter is a piece of its own and each stretch of other characters one piece; the
    // pieces are put in reverse order. So "ab", U+0633, U+0644 becomes U+0644, U+0633, "ab".
    const Case cases[] = {
        {"ab\u0633\u0644", "\u0644\u0633ab"},
        {"Living room", "Living room"},
        {"\u0633 12 \u0644", "\u0644 12 \u0633"},
        {"\uFEB3x\uFEFC", "\uFEFCx\uFEB3"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(UtilityCommon::ConvertToSupportArabicWordIfSystemLanguageIsArabic(c.word), c.converted)
            << c.word;
    }
    UseLanguage("English");
    EXPECT_EQ(UtilityCommon::ConvertToSupportArabicWordIfSystemLanguageIsArabic("ab\u0633\u0644"),
              "ab\u0633\u0644");
}

}  // namespace
}  // namespace Quorvane::Module::Utility
