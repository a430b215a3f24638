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
    EXPECT_EQ(sprite->GetRect(), Rect(32, 16, 32, 16));
    texture->Destroy();
    EXPECT_EQ(sprite->GetTexture(), nullptr);
    EXPECT_EQ(Sprite::FromTexture(nullptr), nullptr);
}

}  // namespace
}  // namespace Quorvane::Engine
