/*
 * Cuts a rectangle out of a shared texture and keeps it with a pivot, a scale and a border.
 * FromTexture passes the whole texture to Create, which clips the rectangle and builds the sprite.
 * Another holder may destroy the texture, so GetTexture tests it at each call, while
 * GetTextureRect needs only its size.
 */
#include "engine/graphics/Sprite.h"

#include <algorithm>

namespace Quorvane::Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit)
{
    if (texture == nullptr || texture->IsDestroyed())
    {
        return nullptr;
    }
    float width = static_cast<float>(texture->GetWidth());
    float height = static_cast<float>(texture->GetHeight());
    // Clipping moves the edges: a rectangle at x -10, 30 wide, on a 64 pixel texture gives x0 0
    // and x1 20, so it becomes 20 wide.
    float x0 = std::clamp(rect.x, 0.0f, width);
    float y0 = std::clamp(rect.y, 0.0f, height);
    float x1 = std::clamp(rect.x + rect.width, x0, width);
    float y1 = std::clamp(rect.y + rect.height, y0, height);
    return std::make_shared<Sprite>(std::move(texture), Rect(x0, y0, x1 - x0, y1 - y0), pivot,
                                    pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture)
{
    if (texture == nullptr)
    {
        return nullptr;
    }
    Rect whole(0.0f, 0.0f, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
    return Create(std::move(texture), whole, Vector2(0.5f, 0.5f));
}

// The base is built before the members, so the name is read before the pointer is moved.
Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : Asset(texture != nullptr ? texture->GetName() : std::string()),
      mTexture(std::move(texture)),
      mRect(rect),
      mPivot(pivot),
      mPixelsPerUnit(pixelsPerUnit)
{
}

std::shared_ptr<Texture2D> Sprite::GetTexture() const
{
    return mTexture != nullptr && !mTexture->IsDestroyed() ? mTexture : nullptr;
}

void Sprite::SetBorder(Vector4 border)
{
    // Left and bottom are settled first and the opposite side gets what remains: on a width of
    // 100, left 70 and right 50 become 70 and 30.
    const float left = std::clamp(border.x, 0.0f, mRect.width);
    const float right = std::clamp(border.z, 0.0f, mRect.width - left);
    const float bottom = std::clamp(border.y, 0.0f, mRect.height);
    const float top = std::clamp(border.w, 0.0f, mRect.height - bottom);
    mBorder = Vector4(left, bottom, right, top);
}

Rect Sprite::GetTextureRect() const
{
    if (mTexture == nullptr)
    {
        return {};
    }
    float width = static_cast<float>(mTexture->GetWidth());
    float height = static_cast<float>(mTexture->GetHeight());
    return {mRect.x / width, mRect.y / height, mRect.width / width, mRect.height / height};
}

}  // namespace Quorvane::Engine
