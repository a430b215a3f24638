#pragma once
// A rectangle of a 2D texture (in pixels, origin lower left) with a pivot (fractions of the
// rectangle) and a pixels-per-unit scale: what UI images and badges draw. The sprite shares
// its texture; it does not own it exclusively. Its border (pixels kept from each edge) tells
// sliced images which parts keep their size when the picture is stretched.

#include <memory>

#include "engine/graphics/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Asset.h"

namespace Quorvane::Engine {

class Sprite : public Asset
{
public:
    // A sprite of `rect` of the texture; null for no texture. The rectangle is clipped to the
    // texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);
    // The whole texture, from (0, 0) to (width, height), pivot at the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);

    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

    // Null once the texture was destroyed.
    std::shared_ptr<Texture2D> GetTexture() const;
    const Rect& GetRect() const { return mRect; }
    Vector2 GetPivot() const { return mPivot; }
    float GetPixelsPerUnit() const { return mPixelsPerUnit; }
    // The rectangle in texture coordinates (0 to 1).
    Rect GetTextureRect() const;
    // Left, bottom, right and top border in pixels (x, y, z, w); each is kept within the
    // rectangle, and opposite borders together within its size.
    Vector4 GetBorder() const { return mBorder; }
    void SetBorder(Vector4 border);

private:
    std::shared_ptr<Texture2D> mTexture;
    Rect mRect;
    Vector2 mPivot;
    float mPixelsPerUnit;
    Vector4 mBorder;
};

}  // namespace Quorvane::Engine
