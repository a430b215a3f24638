#include "engine/text/Regex.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

TEST(RegexTest, EveryByteIsOneCharacter)
{
    // Bytes that are no valid UTF-8 still count one each, and [\s\S] takes any of them.
    std::string text("\xFF\xE1\x00\x10key", 7);
    Regex pattern("[\\s\\S]{4}key");
    auto match = pattern.Find(text);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->offset, 0u);
    EXPECT_EQ(match->length, 7u);
    EXPECT_FALSE(pattern.Find(text, 1).has_value());
}

TEST(RegexTest, ReplaceAllTakesTheReplacementLiterally)
{
    std::string text = "a1b22c333";
    EXPECT_EQ(Regex("\\d+").ReplaceAll(text, "\\0"), 3u);
    EXPECT_EQ(text, "a\\0b\\0c\\0");
    std::string unchanged = "abc";
    EXPECT_EQ(Regex("x").ReplaceAll(unchanged, ""), 0u);
    EXPECT_EQ(unchanged, "abc");
}

TEST(RegexTest, EscapedTextMatchesOnlyItselfAndBadPatternsNeverMatch)
{
    std::string literal = "a.b*(c)";
    Regex escaped(Regex::Escape(literal));
    EXPECT_TRUE(escaped.Find("xx" + literal).has_value());
    EXPECT_FALSE(escaped.Find("axbbb(c)").has_value());
    Regex broken("(");
    EXPECT_FALSE(broken.IsValid());
    EXPECT_FALSE(broken.GetError().empty());
    EXPECT_FALSE(broken.Find("(").has_value());
}

TEST(RegexTest, NestedRepetitionStaysLinear)
{
    // A pattern that makes backtracking engines take exponential time answers at once.
    std::string text(100000, 'a');
    EXPECT_FALSE(Regex("(a+)+b").Find(text).has_value());
}

}  // namespace
}  // namespace Quorvane::Engine
