/*
 * Checks percent-encoding for path segments, form bodies and file URLs, which differ in what they
 * escape. Every segment case is also decoded again, so nothing may get lost on the way.
 */
#include "engine/net/UrlCoding.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

TEST(UrlCodingTest, PathSegmentCannotLeaveItsSegment)
{
    // A dot inside a name stays, but "." and ".." alone are escaped because a path treats them as
    // steps. An existing %2F becomes %252F, so decoding gives back the original text.
    const struct
    {
        const char* id;
        const char* escaped;
    } cases[] = {
        {"5f1c0a", "5f1c0a"},
        {"a-b_c.d~e", "a-b_c.d~e"},
        {"../../admin", "..%2F..%2Fadmin"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"x?all=1#top", "x%3Fall%3D1%23top"},
        {"a b/c", "a%20b%2Fc"},
        {"%2F", "%252F"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UrlCoding::EscapePathSegment(c.id), c.escaped) << c.id;
        EXPECT_EQ(UrlCoding::Unescape(UrlCoding::EscapePathSegment(c.id)), c.id);
    }
}

TEST(UrlCodingTest, FormBodyEscapesJsonAndKeepsFieldOrder)
{
    const UrlCoding::Fields fields = {
        {"panoramaId", "P 1"},
        {"markers", R"([{"a":1,"b":"x&y=z"}])"},
        {"empty", ""},
    };
    // In a form a space turns into +, so a real + has to become %2B. An empty field keeps its name
    // and equals sign.
    EXPECT_EQ(UrlCoding::EncodeForm(fields),
              "panoramaId=P+1&markers=%5B%7B%22a%22%3A1%2C%22b%22%3A%22x%26y%3Dz%22%7D%5D&empty=");
    EXPECT_EQ(UrlCoding::EscapeFormComponent("*-._~+"), "*-._%7E%2B");
}

TEST(UrlCodingTest, FileUrlFromPathEscapesEachSegment)
{
    // The slashes between segments stay.
    EXPECT_EQ(UrlCoding::FileUrlFromPath("/data/Quorvane/a b/#1.jpg"),
              "file:///data/Quorvane/a%20b/%231.jpg");
    // A percent sign without two hex digits after it is kept as it is, and decoding goes on behind
    // it.
    EXPECT_EQ(UrlCoding::Unescape("100%"), "100%");
    EXPECT_EQ(UrlCoding::Unescape("%zz%41"), "%zzA");
}

}  // namespace
}  // namespace Quorvane::Engine
