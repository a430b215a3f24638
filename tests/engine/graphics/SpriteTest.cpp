/*
 * Checks the geometry a Sprite keeps for its texture: rectangle, pivot, normalised texture
 * rectangle and borders. Values that do not fit are cut down instead of refused, and a destroyed
 * texture reads as none.
 */
#include "engine/graphics/Sprite.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

// Sprites need no GPU: a texture that was never uploaded is enough.
TEST(SpriteTest, FromTextureCoversTheWholeTextureWithCentrePivot)
{
    auto texture = std::make_shared<Texture2D>(64, 32);
    auto sprite = Sprite::FromTexture(texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite->GetPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(sprite->GetTextureRect(), Rect(0, 0, 1, 1));
}

TEST(SpriteTest, ClipsItsRectangleAndForgetsADestroyedTexture)
{
    auto texture = std::make_shared<Texture2D>(64, 32);
    auto sprite = Sprite::Create(texture, Rect(32, 16, 100, 100), Vector2(0, 0));
    ASSERT_NE(sprite, nullptr);
    // The corner stays and the size is cut at the texture's edge: 64 - 32 = 32 wide and 32 - 16 =
    // 16 high.
    EXPECT_EQ(sprite->GetRect(), Rect(32, 16, 32, 16));
    texture->Destroy();
    EXPECT_EQ(sprite->GetTexture(), nullptr);
    EXPECT_EQ(Sprite::FromTexture(nullptr), nullptr);
}

TEST(SpriteTest, BordersStayInsideTheRectangle)
{
    auto sprite =
        Sprite::Create(std::make_shared<Texture2D>(64, 32), Rect(0, 0, 20, 10), Vector2(0.5f, 0.5f));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetBorder(), Vector4(0, 0, 0, 0));
    // Negative borders become 0. Then x and y are limited to the 20 x 10 size, and z and w get
    // what is left: 15 and 15 across become 15 and 5.
    const struct
    {
        Vector4 asked;
        Vector4 kept;
    } cases[] = {
        {{4, 3, 4, 3}, {4, 3, 4, 3}},
        {{-2, -1, 5, 2}, {0, 0, 5, 2}},
        {{15, 8, 15, 8}, {15, 8, 5, 2}},  // opposite borders share the size
        {{30, 30, 1, 1}, {20, 10, 0, 0}},
    };
    for (const auto& c : cases)
    {
        sprite->SetBorder(c.asked);
        EXPECT_EQ(sprite->GetBorder(), c.kept) << c.asked.x << "," << c.asked.y;
    }
}

}  // namespace
}  // namespace Quorvane::Engine
