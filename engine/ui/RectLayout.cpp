/*
 * Works out an element's size from its anchors and size delta, climbing the parent chain because a
 * parent's size is computed the same way.
 */
#include "engine/ui/RectLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Quorvane::Engine {

RectLayout::RectLayout() = default;
RectLayout::~RectLayout() = default;

Vector2 RectLayout::ParentSize() const
{
    Transform* parent = GetTransform().GetParent();
    if (parent == nullptr)
    {
        return Vector2::Zero();
    }
    const RectLayout* parentRect = parent->GetSceneObject().GetComponent<RectLayout>();
    return parentRect != nullptr ? parentRect->GetSize() : Vector2::Zero();
}

Vector2 RectLayout::GetSize() const
{
    Vector2 parent = ParentSize();
    return {parent.x * (mAnchorMax.x - mAnchorMin.x) + mSizeDelta.x,
            parent.y * (mAnchorMax.y - mAnchorMin.y) + mSizeDelta.y};
}

void RectLayout::SetWidth(float width)
{
    // Inverse of GetSize: with a 400 wide parent and anchors 0.25 to 0.75, a width of 300 stores
    // 100.
    mSizeDelta.x = width - ParentSize().x * (mAnchorMax.x - mAnchorMin.x);
}

}  // namespace Quorvane::Engine
