#pragma once
// The rectangle of an interface element inside its parent's rectangle: anchors (fractions of the
// parent's size), pivot, the anchored position (offset of the pivot from the anchors) and the size
// delta (size beyond the anchors' span). Data only; the canvas lays elements out from it.

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Quorvane::Engine {

class RectLayout : public Component
{
public:
    RectLayout();
    ~RectLayout() override;

    Vector2 GetAnchorMin() const { return mAnchorMin; }
    void SetAnchorMin(Vector2 anchor) { mAnchorMin = anchor; }
    Vector2 GetAnchorMax() const { return mAnchorMax; }
    void SetAnchorMax(Vector2 anchor) { mAnchorMax = anchor; }
    Vector2 GetPivot() const { return mPivot; }
    void SetPivot(Vector2 pivot) { mPivot = pivot; }
    Vector2 GetAnchoredPosition() const { return mAnchoredPosition; }
    void SetAnchoredPosition(Vector2 position) { mAnchoredPosition = position; }
    Vector2 GetSizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(Vector2 size) { mSizeDelta = size; }

    // The element's size: the anchors' span of the parent rectangle plus the size delta. An
    // element without a parent rectangle spans its size delta.
    Vector2 GetSize() const;
    float GetWidth() const { return GetSize().x; }
    float GetHeight() const { return GetSize().y; }
    // Sets the width keeping the anchors (the size delta absorbs the difference).
    void SetWidth(float width);

private:
    Vector2 ParentSize() const;

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mAnchoredPosition;
    Vector2 mSizeDelta{100.0f, 100.0f};
};

}  // namespace Quorvane::Engine
