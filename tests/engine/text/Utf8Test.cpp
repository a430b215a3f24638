/*
 * Compares encoded text with hand-written bytes and decoded bytes with hand-written code points,
 * malformed input included.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

TEST(Utf8Test, RoundTripsEveryEncodingLength)
{
    // The characters take 1, 2, 2, 3 and 4 bytes, 12 in total.
    std::u32string text = U"a\u00e9\u0633\u6c99\U0001F600";
    std::string bytes = Utf8::Encode(text);
    EXPECT_EQ(bytes, "a\xC3\xA9\xD8\xB3\xE6\xB2\x99\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8::Decode(bytes), text);
}

TEST(Utf8Test, MalformedBytesDecodeAsReplacementCharacters)
{
    struct Case
    {
        std::string bytes;
        std::u32string expected;
    };
    // A broken sequence is replaced byte by byte, so ED A0 80 gives three U+FFFD, while the 0x41
    // after E6 survives as A.
    const Case cases[] = {
        {"\xFF", U"\uFFFD"},                      // never valid
        {"a\xC3", U"a\uFFFD"},                    // truncated
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xE6\x41", U"\uFFFDA"},                 // bad continuation
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf8::Decode(c.bytes), c.expected);
    }
}

}  // namespace
}  // namespace Quorvane::Engine
