#pragma once
// A picture on an interface element: its sprite (shared with whoever made it) and tint colour.
// Its rectangle is the element's RectLayout.

#include <memory>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class Sprite;

class Image : public Behaviour
{
public:
    Image();
    ~Image() override;

    const std::shared_ptr<Sprite>& GetSprite() const { return mSprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { mSprite = std::move(sprite); }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    bool IsPointerTarget() const { return mPointerTarget; }
    void SetPointerTarget(bool target) { mPointerTarget = target; }

private:
    std::shared_ptr<Sprite> mSprite;
    Color mColor = Color::White();
    bool mPointerTarget = true;
};

}  // namespace Quorvane::Engine
