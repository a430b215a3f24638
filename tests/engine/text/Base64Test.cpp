/*
 * Checks Base64 both ways, including text that decoding must refuse with an error message.
 */
#include "engine/text/Base64.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, RoundTripsEveryTailLength)
{
    // Lengths 0 to 6 leave every remainder of the three-byte groups.
    for (std::string_view text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"})
    {
        std::string encoded = Base64::Encode(Bytes(text));
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, Bytes(text));
    }
    // Fixed texts are needed too, since a wrong alphabet used both ways would still round-trip.
    EXPECT_EQ(Base64::Encode(Bytes("foobar")), "Zm9vYmFy");
    EXPECT_EQ(Base64::Encode(Bytes("fo")), "Zm8=");
}

TEST(Base64Test, SkipsLineBreaksAndRefusesWhatIsNotBase64)
{
    // XMP writers break Base64 text into lines.
    EXPECT_EQ(Base64::Decode("Zm9v\nYmFy\r\n  "), Bytes("foobar"));
    EXPECT_EQ(Base64::Decode("Zm8"), Bytes("fo"));  // padding may be left out
    // In order: a foreign character, a lone character (6 bits, less than a byte), one left over
    // after a full group, padding first, data after padding, and too much padding.
    for (std::string_view bad : {"Zm9v!", "Z", "Zm9vY", "=Zm9", "Zm==9v", "Zm8==="})
    {
        std::string error;
        EXPECT_FALSE(Base64::Decode(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace Quorvane::Engine
