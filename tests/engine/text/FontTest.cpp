#include "engine/text/Font.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

TEST(FontTest, BundledFontMeasuresLatinAndArabicPresentationForms)
{
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Font::Default(), font);  // loaded once
    for (char32_t c : {U'A', U'\u0633', U'\uFEB3', U'\uFEFC', U'\u0661'})
    {
        EXPECT_TRUE(font->HasGlyph(c)) << static_cast<unsigned>(c);
        EXPECT_GT(font->Advance(c, 20.0f), 0.0f);
    }
    // Advances scale with the pixel size, and a width is the sum of its advances.
    EXPECT_FLOAT_EQ(font->Advance(U'W', 40.0f), 2.0f * font->Advance(U'W', 20.0f));
    EXPECT_FLOAT_EQ(font->MeasureWidth(U"AW", 20.0f),
                    font->Advance(U'A', 20.0f) + font->Advance(U'W', 20.0f));
    EXPECT_GT(font->Advance(U'W', 20.0f), font->Advance(U'i', 20.0f));
}

TEST(FontTest, MissingFileGivesNone) { EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr); }

}  // namespace
}  // namespace Quorvane::Engine
