/*
 * Feeds picture and text bytes to AssetDecoding and checks which type of asset comes back for each
 * requested kind. RedPng supplies real picture data by encoding a small texture. Decode may return
 * nothing when bytes and kind do not fit, whereas DecodeTexture still gives a placeholder texture
 * for bytes it cannot read.
 */
#include "engine/runtime/AssetDecoding.h"

#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "engine/runtime/TextAsset.h"

namespace Quorvane::Engine {
namespace {

// Width 3 and height 2 differ on purpose of the checks below: swapped dimensions would be noticed.
std::vector<std::uint8_t> RedPng()
{
    Texture2D source(3, 2, TextureFormat::RGBA32, false);
    source.Fill(Color(1.0f, 0.0f, 0.0f, 1.0f));
    return source.EncodeToPNG();
}

TEST(AssetDecodingTest, EachKindGetsItsAssetOrNone)
{
    const std::vector<std::uint8_t> png = RedPng();
    const std::vector<std::uint8_t> text = {'h', 'i'};
    // For Any the content decides: picture bytes become a texture, others text. An explicit kind
    // is kept to, so a PNG asked for as text stays raw bytes and text asked for as a texture gives
    // nothing. The bytes are held by reference, so the two vectors above must outlive the table.
    const struct
    {
        const char* what;
        const std::vector<std::uint8_t>& bytes;
        AssetKind kind;
        const char* expected;  // "texture", "text" or "none"
    } cases[] = {
        {"picture as any", png, AssetKind::Any, "texture"},
        {"picture as texture", png, AssetKind::Texture, "texture"},
        {"picture as text", png, AssetKind::Text, "text"},
        {"text as any", text, AssetKind::Any, "text"},
        {"text as texture", text, AssetKind::Texture, "none"},
        {"anything as template", png, AssetKind::Prefab, "none"},
    };
    for (const auto& c : cases)
    {
        const auto asset = AssetDecoding::Decode("entry", c.bytes, c.kind);
        // A null asset fails both casts and ends up as "none".
        const std::string got = std::dynamic_pointer_cast<Texture2D>(asset)   ? "texture"
                                : std::dynamic_pointer_cast<TextAsset>(asset) ? "text"
                                                                              : "none";
        EXPECT_EQ(got, c.expected) << c.what;
    }
    auto texture = std::dynamic_pointer_cast<Texture2D>(AssetDecoding::Decode("red", png, AssetKind::Any));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "red");
    EXPECT_EQ(texture->GetWidth(), 3);
    EXPECT_EQ(texture->GetHeight(), 2);
}

TEST(AssetDecodingTest, DecodeTextureAlwaysGivesATextureEmptyForBytesThatAreNoPicture)
{
    // Half a PNG keeps its intact beginning, so it can be found bad only by decoding it and not by
    // a look at the first bytes.
    const std::vector<std::uint8_t> truncated = [] {
        auto png = RedPng();
        png.resize(png.size() / 2);
        return png;
    }();
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'<', 'h'}, truncated})
    {
        auto texture = std::dynamic_pointer_cast<Texture2D>(AssetDecoding::DecodeTexture("bad", bytes));
        ASSERT_NE(texture, nullptr);
        // The placeholder is a single, fully transparent pixel, so callers can draw it without a
        // null check and nothing shows.
        EXPECT_EQ(texture->GetWidth(), 1);
        EXPECT_EQ(texture->GetHeight(), 1);
        EXPECT_EQ(texture->GetPixel(0, 0).a, 0.0f);
    }
    // The JPEG mark needs all three bytes FF D8 FF; two of them are not enough to call it a
    // picture.
    EXPECT_TRUE(AssetDecoding::LooksLikePicture(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
    EXPECT_FALSE(AssetDecoding::LooksLikePicture(std::vector<std::uint8_t>{0xFF, 0xD8}));
}

}  // namespace
}  // namespace Quorvane::Engine
