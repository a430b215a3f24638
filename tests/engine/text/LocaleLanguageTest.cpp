/*
 * Checks, from one table, how locale names become language names.
 */
#include "engine/text/LocaleLanguage.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

TEST(LocaleLanguageTest, LocaleNamesGiveTheEnginesLanguageNames)
{
    struct Case
    {
        const char* locale;
        const char* language;
    };
    // Encodings and "@" suffixes are ignored, and "_" and "-" both separate parts. Only Chinese
    // depends on what follows: TW or Hant, CN or Hans, or neither. "C", "POSIX" and an empty name
    // count as English, but an unlisted language gives "Unknown".
    const Case cases[] = {
        {"ar_EG.UTF-8", "Arabic"},
        {"ar", "Arabic"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh-Hant-HK", "ChineseTraditional"},
        {"zh_CN.GB2312", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh", "Chinese"},
        {"nl_NL.UTF-8", "Dutch"},
        {"en_US.UTF-8", "English"},
        {"fr_CA", "French"},
        {"de_DE@euro", "German"},
        {"ja_JP.eucJP", "Japanese"},
        {"cs_CZ.UTF-8", "Czech"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"xx_YY", "Unknown"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LocaleLanguage::FromLocale(c.locale), c.language) << c.locale;
    }
}

}  // namespace
}  // namespace Quorvane::Engine
