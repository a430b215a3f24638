#pragma once
// A picture on an interface element; for now its tint colour (the sprite comes with drawing).
// Its rectangle is the element's RectLayout.

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class Image : public Behaviour
{
public:
    Image();
    ~Image() override;

    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    bool IsPointerTarget() const { return mPointerTarget; }
    void SetPointerTarget(bool target) { mPointerTarget = target; }

private:
    Color mColor = Color::White();
    bool mPointerTarget = true;
};

}  // namespace Quorvane::Engine
