#pragma once
// Draws a sprite in the world: a quad in its object's x-y plane, the sprite's rectangle over its
// pixels-per-unit in size, placed about the sprite's pivot, tinted by a colour and optionally
// mirrored. Cameras draw enabled sprite renderers after the sky and the world-space canvases,
// far ones first, blended, depth-tested against each other only.

#include <memory>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class Sprite;

class SpriteRenderer : public Behaviour
{
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    // Null when none was set or its texture is gone.
    std::shared_ptr<Sprite> GetSprite() const;
    void SetSprite(std::shared_ptr<Sprite> sprite) { mSprite = std::move(sprite); }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    bool GetFlipX() const { return mFlipX; }
    void SetFlipX(bool flip) { mFlipX = flip; }
    bool GetFlipY() const { return mFlipY; }
    void SetFlipY(bool flip) { mFlipY = flip; }
    // Renderers with a higher order draw over lower ones regardless of distance.
    int GetSortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }

private:
    std::shared_ptr<Sprite> mSprite;
    Color mColor = Color::White();
    bool mFlipX = false;
    bool mFlipY = false;
    int mSortingOrder = 0;
};

}  // namespace Quorvane::Engine
