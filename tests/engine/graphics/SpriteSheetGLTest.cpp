/*
 * Checks how small pictures are packed into shared page textures and handed out as sprites.
 * Encoded bytes go in through Add, which returns a sprite whose rectangle marks the picture's
 * place on its page, or null when the picture is refused. The tests make their own PNG bytes and
 * then look at rectangles, page pixels and page counts. The last one goes through asset decoding
 * instead, which chooses between a page and a texture of the sprite's own.
 */
#include "engine/graphics/SpriteSheet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/AssetDecoding.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

// A PNG of `width` x `height` in one colour, its lowest row in `bottom`.
std::vector<std::uint8_t> Png(int width, int height, Color color, Color bottom)
{
    Texture2D source(width, height, TextureFormat::RGBA32, false);
    source.Fill(color);
    // Row 0 is the bottom row. Giving it another colour makes a picture that was stored upside
    // down show up.
    for (int x = 0; x < width; ++x)
    {
        source.SetPixel(x, 0, bottom);
    }
    return source.EncodeToPNG();
}

std::vector<std::uint8_t> Png(int width, int height, Color color) { return Png(width, height, color, color); }

// Rectangles that only touch do not overlap: one ending at x 10 and one starting at x 10 give 10 <
// 10, which is false.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

// Allows about 5 of 255 levels in each channel, alpha included.
bool Near(Color a, Color b)
{
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f &&
           std::fabs(a.a - b.a) < 0.02f;
}

class SpriteSheetGLTest : public Testing::PlayerFixture
{
protected:
    // Without a graphics device the set-up fails and the test body does not run.
    void SetUp() override { ASSERT_NE(GraphicsDevice::Get(), nullptr); }
    // Collects graphics errors raised anywhere in the test, so a bad call fails the test even when
    // its result looked right.
    void TearDown() override { EXPECT_EQ(GraphicsDevice::TakeErrors(), ""); }
};

TEST_F(SpriteSheetGLTest, SmallPicturesShareAPageUprightAndApart)
{
    SpriteSheet sheet;
    auto red = sheet.Add("red", Png(10, 6, Color::Red(), Color::Green()));
    auto blue = sheet.Add("blue", Png(4, 4, Color::Blue()));
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 1u);
    // Both sprites point at one texture, which is what sharing a page means.
    EXPECT_EQ(red->GetTexture(), blue->GetTexture());
    EXPECT_EQ(red->GetName(), "red");
    EXPECT_EQ(red->GetRect().width, 10.0f);
    EXPECT_EQ(red->GetRect().height, 6.0f);
    EXPECT_EQ(red->GetPivot(), Vector2(0.5f, 0.5f));
    EXPECT_FALSE(Overlap(red->GetRect(), blue->GetRect()));

    // The picture's own pixels, bottom row at the bottom of its rectangle, and clear texels around.
    Texture2D& page = *red->GetTexture();
    const int x = static_cast<int>(red->GetRect().x);
    const int y = static_cast<int>(red->GetRect().y);
    EXPECT_TRUE(Near(page.GetPixel(x, y), Color::Green()));
    // The opposite corner of the 10 x 6 picture: 9 across and 5 up from its lower left texel.
    EXPECT_TRUE(Near(page.GetPixel(x + 9, y + 5), Color::Red()));
    // The texels just outside must be clear, or filtering at the sprite's edge would pull in a
    // neighbour's colour. Left, right and top are checked.
    EXPECT_EQ(page.GetPixel(x - 1, y).a, 0.0f);
    EXPECT_EQ(page.GetPixel(x + 10, y + 5).a, 0.0f);
    EXPECT_EQ(page.GetPixel(x, y + 6).a, 0.0f);
    const Rect uv = red->GetTextureRect();
    // The texture rectangle is a fraction of the whole page, not of the picture.
    EXPECT_FLOAT_EQ(uv.width, 10.0f / SpriteSheet::kPageSize);
}

TEST_F(SpriteSheetGLTest, TheSamePictureKeepsItsPlaceAndAChangedOneGetsANewPlace)
{
    SpriteSheet sheet;
    const auto bytes = Png(8, 8, Color::Red());
    auto first = sheet.Add("icon", bytes);
    auto again = sheet.Add("icon", bytes);
    // Same name but other bytes. It must not be drawn over the old place, because the first two
    // sprites still show it.
    auto changed = sheet.Add("icon", Png(8, 8, Color::Blue()));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(first, again);  // each load is its own sprite asset
    EXPECT_EQ(first->GetRect(), again->GetRect());
    EXPECT_NE(first->GetRect(), changed->GetRect());
    // Destroying one sprite leaves the page for the others.
    first->Destroy();
    EXPECT_NE(again->GetTexture(), nullptr);
}

TEST_F(SpriteSheetGLTest, LargePicturesAndBytesThatAreNoPictureAreRefused)
{
    SpriteSheet sheet;
    // One edge over the limit is enough to refuse a picture, however low it is.
    EXPECT_EQ(sheet.Add("big", Png(SpriteSheet::kMaxEdge + 1, 4, Color::Red())), nullptr);
    const std::vector<std::uint8_t> text{'h', 'i'};
    EXPECT_EQ(sheet.Add("text", text), nullptr);
    auto png = Png(8, 8, Color::Red());
    // Half of the file still starts as a valid PNG, so the refusal has to come from decoding the
    // rest.
    png.resize(png.size() / 2);
    EXPECT_EQ(sheet.Add("truncated", png), nullptr);
    // The limit itself is allowed; only larger edges are refused.
    EXPECT_NE(sheet.Add("edge", Png(SpriteSheet::kMaxEdge, SpriteSheet::kMaxEdge, Color::Red())), nullptr);
}

TEST_F(SpriteSheetGLTest, AFullPageOpensTheNext)
{
    SpriteSheet sheet;
    std::set<const Texture2D*> pages;
    // Padded 256-pixel pictures: three fit a row and three rows a page.
    for (int i = 0; i < 10; ++i)
    {
        auto sprite = sheet.Add("tile" + std::to_string(i),
                                Png(SpriteSheet::kMaxEdge, SpriteSheet::kMaxEdge, Color(0.1f * i, 0, 0, 1)));
        ASSERT_NE(sprite, nullptr);
        // The set keeps each page once, so its size counts the different pages in use.
        pages.insert(sprite->GetTexture().get());
        const Rect& rect = sprite->GetRect();
        EXPECT_LE(rect.x + rect.width, static_cast<float>(SpriteSheet::kPageSize));
        EXPECT_LE(rect.y + rect.height, static_cast<float>(SpriteSheet::kPageSize));
    }
    // Three rows of three fill the first page with nine pictures, and the tenth opens the second.
    EXPECT_EQ(sheet.GetPageCount(), 2u);
    EXPECT_EQ(pages.size(), 2u);
}

TEST_F(SpriteSheetGLTest, DecodedSpritesUseTheDevicePagesOnlyWhenSmall)
{
    // The cast gives null both for a failed decode and for an asset of another type, so the checks
    // below cover both.
    auto small = std::dynamic_pointer_cast<Sprite>(
        AssetDecoding::Decode("Image/Small", Png(16, 16, Color::Red()), AssetKind::Sprite));
    auto large = std::dynamic_pointer_cast<Sprite>(
        AssetDecoding::Decode("Image/Large", Png(300, 20, Color::Red()), AssetKind::Sprite));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->GetTexture()->GetWidth(), SpriteSheet::kPageSize);
    EXPECT_EQ(small->GetName(), "Image/Small");
    // 300 is over the 256-pixel limit, so this sprite has a texture of its own and its rectangle
    // covers all of it.
    EXPECT_EQ(large->GetTexture()->GetWidth(), 300);
    EXPECT_EQ(large->GetRect(), Rect(0, 0, 300, 20));
}

}  // namespace
}  // namespace Quorvane::Engine
