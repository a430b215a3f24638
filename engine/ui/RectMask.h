#pragma once
// Clips an interface subtree to its element's rectangle: what lies outside is neither drawn nor
// hit by the pointer. Scrolling lists and cards with long texts use it so that their content
// stops at their frame. Masks inside masks clip to the common part of their rectangles.

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class SceneObject;

class RectMask : public Behaviour
{
public:
    // It has no frame callbacks, so the frame loop passes it by.
    bool HasFrameCallbacks() const override { return false; }
    RectMask();
    ~RectMask() override;

    // False when an enabled mask at or above the object hides the screen point (a mask whose
    // element has no screen rectangle hides everything).
    static bool ShowsPoint(const SceneObject& object, Vector2 screenPoint);
};

}  // namespace Quorvane::Engine
