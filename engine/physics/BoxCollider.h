#pragma once
// A box that physics ray casts can hit: a centre and a size in its object's local space, turned,
// moved and scaled with the object's transform. Its object's layer decides which casts see it.

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class BoxCollider : public Behaviour
{
public:
    // It has no frame callbacks, so the frame loop passes it by.
    bool HasFrameCallbacks() const override { return false; }
    BoxCollider();
    ~BoxCollider() override;

    Vector3 GetCenter() const { return mCenter; }
    void SetCenter(Vector3 center) { mCenter = center; }
    // Edge lengths in local units; negative lengths count as their size.
    Vector3 GetSize() const { return mSize; }
    void SetSize(Vector3 size) { mSize = size; }

private:
    Vector3 mCenter;
    Vector3 mSize{1.0f, 1.0f, 1.0f};
};

}  // namespace Quorvane::Engine
