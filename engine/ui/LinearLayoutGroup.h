#pragma once
// Arranges the active children of an element in a row (left to right) or a column (top down),
// with padding and spacing, each child at the start of the cross axis or stretched across it.
// A child's extent is its layout hint's preferred size, else a text label's preferred width,
// else its rectangle's size; children whose hint says so are left out. The arrangement is made
// every frame before drawing, and on demand.

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class SceneObject;

class LinearLayoutGroup : public Behaviour
{
public:
    enum class Direction
    {
        Horizontal,
        Vertical,
    };

    LinearLayoutGroup();
    ~LinearLayoutGroup() override;

    Direction GetDirection() const { return mDirection; }
    void SetDirection(Direction direction) { mDirection = direction; }
    void SetPadding(float left, float right, float top, float bottom)
    {
        mPaddingLeft = left;
        mPaddingRight = right;
        mPaddingTop = top;
        mPaddingBottom = bottom;
    }
    float GetSpacing() const { return mSpacing; }
    void SetSpacing(float spacing) { mSpacing = spacing; }
    // Children fill the cross axis inside the padding instead of keeping their own size.
    bool IsStretchingChildren() const { return mStretchChildren; }
    void SetStretchingChildren(bool stretch) { mStretchChildren = stretch; }

    // The size the arrangement needs: paddings, children and spacing along the axis; paddings
    // and the largest child across it.
    Vector2 GetPreferredSize() const;
    void Arrange();

    // The extent a child takes in a layout (see above).
    static Vector2 ChildSize(const SceneObject& child);
    static bool TakesPart(const SceneObject& child);

protected:
    void LateUpdate() override { Arrange(); }

private:
    Direction mDirection = Direction::Horizontal;
    float mPaddingLeft = 0.0f;
    float mPaddingRight = 0.0f;
    float mPaddingTop = 0.0f;
    float mPaddingBottom = 0.0f;
    float mSpacing = 0.0f;
    bool mStretchChildren = false;
};

}  // namespace Quorvane::Engine
