/*
 * Hands out its sprite only while both the sprite and its texture are alive, testing at each call,
 * since another holder can destroy either.
 */
#include "engine/graphics/SpriteRenderer.h"

#include "engine/graphics/Sprite.h"

namespace Quorvane::Engine {

SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

std::shared_ptr<Sprite> SpriteRenderer::GetSprite() const
{
    return mSprite != nullptr && !mSprite->IsDestroyed() && mSprite->GetTexture() != nullptr ? mSprite
                                                                                             : nullptr;
}

}  // namespace Quorvane::Engine
