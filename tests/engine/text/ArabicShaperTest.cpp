#include "engine/text/ArabicShaper.h"

#include <gtest/gtest.h>

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace Quorvane::Engine {
namespace {

std::u32string Shape(std::string_view text, const ArabicShaper::Options& options = {})
{
    return Utf8::Decode(ArabicShaper::Shape(text, options));
}

TEST(ArabicShaperTest, LettersTakeContextualFormsInDisplayOrder)
{
    // seen, lam, alef, meem: initial seen, the final lam-alef ligature, isolated meem, right to left.
    EXPECT_EQ(Shape("\u0633\u0644\u0627\u0645"), U"\uFEE1\uFEFC\uFEB3");
    // beh alone is isolated; beh beh is initial then final, drawn right to left.
    EXPECT_EQ(Shape("\u0628"), U"\uFE8F");
    EXPECT_EQ(Shape("\u0628\u0628"), U"\uFE90\uFE91");
}

TEST(ArabicShaperTest, DigitsBecomeArabicIndicAndKeepTheirOrder)
{
    // "room 12": the number stays left to right inside the right-to-left line.
    std::u32string shaped = Shape("\u063A\u0631\u0641\u0629 12");
    EXPECT_EQ(shaped.find_first_of(U"0123456789"), std::u32string::npos);
    std::size_t one = shaped.find(U'\u0661');
    ASSERT_NE(one, std::u32string::npos);
    EXPECT_EQ(shaped[one + 1], U'\u0662');
    EXPECT_LT(one, shaped.find(U'\uFECF'));  // the number is drawn left of the word, which starts right
    ArabicShaper::Options western;
    western.arabicIndicDigits = false;
    EXPECT_NE(Shape("12", western).find(U"12"), std::u32string::npos);
}

TEST(ArabicShaperTest, LatinTextAndLineBreaksPassThrough)
{
    EXPECT_EQ(Shape("Living room"), U"Living room");
    EXPECT_EQ(Shape("Hi\nYo"), U"Hi\nYo");
    EXPECT_EQ(Shape(""), U"");
}

TEST(ArabicShaperTest, LongTextWrapsToTheLabelWidth)
{
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    ArabicShaper::Options options;
    options.font = font.get();
    options.fontSize = 20.0f;
    options.maxWidth = 150.0f;
    // "You have unsaved changes. Leave and discard them?"
    std::string text =
        "\u0644\u062F\u064A\u0643 \u062A\u063A\u064A\u064A\u0631\u0627\u062A \u063A\u064A\u0631 "
        "\u0645\u062D\u0641\u0648\u0638\u0629. \u0647\u0644 \u062A\u0631\u064A\u062F "
        "\u0627\u0644\u0645\u063A\u0627\u062F\u0631\u0629\u061F";
    std::u32string shaped = Shape(text, options);
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = shaped.find(U'\n', start)) != std::u32string::npos; start = end + 1)
    {
        lines.push_back(shaped.substr(start, end - start));
    }
    lines.push_back(shaped.substr(start));
    ASSERT_GE(lines.size(), 2u);
    for (const std::u32string& line : lines)
    {
        EXPECT_LE(font->MeasureWidth(line, options.fontSize), options.maxWidth);
        EXPECT_FALSE(line.empty());
    }
    // The first line holds the start of the sentence: its first word ends the line's right edge.
    std::u32string firstWord = Shape("\u0644\u062F\u064A\u0643");
    ASSERT_GE(lines[0].size(), firstWord.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - firstWord.size()), firstWord);
    // Without a width nothing wraps.
    options.maxWidth = 0.0f;
    EXPECT_EQ(Shape(text, options).find(U'\n'), std::u32string::npos);
}

TEST(ArabicShaperTest, AWordWiderThanTheLabelBreaksBetweenLetters)
{
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    ArabicShaper::Options options;
    options.font = font.get();
    options.fontSize = 20.0f;
    options.maxWidth = 30.0f;
    std::u32string shaped = Shape("Wwwwwwwwww", options);
    EXPECT_NE(shaped.find(U'\n'), std::u32string::npos);
    std::u32string joined;
    for (char32_t c : shaped)
    {
        if (c != U'\n')
        {
            joined.push_back(c);
        }
    }
    EXPECT_EQ(joined, U"Wwwwwwwwww");
}

TEST(ArabicShaperTest, CountsTheTextsItShapes)
{
    std::uint64_t before = ArabicShaper::ShapedCount();
    ArabicShaper::Shape("\u0628", {});
    EXPECT_EQ(ArabicShaper::ShapedCount(), before + 1);
}

}  // namespace
}  // namespace Quorvane::Engine
