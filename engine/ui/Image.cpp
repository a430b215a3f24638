#include "engine/ui/Image.h"

#include "engine/graphics/Sprite.h"

namespace Quorvane::Engine {

Image::Image() = default;
Image::~Image() = default;

void Image::SetFillAmount(float amount)
{
    // NaN counts as empty.
    mFillAmount = amount > 0.0f ? (amount < 1.0f ? amount : 1.0f) : 0.0f;
}

}  // namespace Quorvane::Engine
