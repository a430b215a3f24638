/*
 * Lays out child elements in equal cells, filling each row from the left before starting the next
 * one below. Arrange and GetRequiredHeight share the same column count and the same test of which
 * children take part, so the height matches the rows actually placed.
 */
#include "engine/ui/GridArrangement.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutHint.h"
#include "engine/ui/RectLayout.h"

namespace Quorvane::Engine {

namespace {

// Uses the child's own active flag, not that of its ancestors, so a grid under an inactive parent
// can still be arranged and measured.
bool IsPlaced(const SceneObject& child)
{
    if (!child.IsActiveSelf() || child.GetComponent<RectLayout>() == nullptr)
    {
        return false;
    }
    const LayoutHint* hint = child.GetComponent<LayoutHint>();
    return hint == nullptr || !hint->IsIgnoringLayout();
}

}  // namespace

GridArrangement::GridArrangement() = default;
GridArrangement::~GridArrangement() = default;

void GridArrangement::SetPadding(float left, float right, float top, float bottom)
{
    mPaddingLeft = left;
    mPaddingRight = right;
    mPaddingTop = top;
    mPaddingBottom = bottom;
}

int GridArrangement::GetColumnCount() const
{
    if (mFixedColumns > 0)
    {
        return mFixedColumns;
    }
    const RectLayout* own = GetSceneObject().GetComponent<RectLayout>();
    float width = own != nullptr ? own->GetWidth() : 0.0f;
    // One spacing is added because the last column has none after it: width 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3 columns.
    float available = width - mPaddingLeft - mPaddingRight + mSpacing.x;
    float step = mCellSize.x + mSpacing.x;
    // The small addition keeps rounding error from losing a column that fits exactly. At least one
    // column is returned, as callers divide by the result.
    int columns = step > 0.0f ? static_cast<int>(std::floor(available / step + 1e-4f)) : 1;
    return columns < 1 ? 1 : columns;
}

int GridArrangement::CountPlaced() const
{
    int count = 0;
    for (Transform* child : GetTransform().GetChildren())
    {
        count += IsPlaced(child->GetSceneObject()) ? 1 : 0;
    }
    return count;
}

void GridArrangement::Arrange()
{
    int columns = GetColumnCount();
    int index = 0;
    for (Transform* child : GetTransform().GetChildren())
    {
        SceneObject& object = child->GetSceneObject();
        if (!IsPlaced(object))
        {
            continue;
        }
        RectLayout* rect = object.GetComponent<RectLayout>();
        // With 3 columns, index 4 lands in column 1, row 1. Skipped children do not advance the
        // index, so they leave no gap.
        int column = index % columns;
        int row = index / columns;
        // Anchored at the upper left corner, pivot at the cell's upper left.
        rect->SetAnchorMin({0.0f, 1.0f});
        rect->SetAnchorMax({0.0f, 1.0f});
        rect->SetPivot({0.0f, 1.0f});
        rect->SetSizeDelta(mCellSize);
        rect->SetAnchoredPosition({mPaddingLeft + static_cast<float>(column) * (mCellSize.x + mSpacing.x),
                                   -(mPaddingTop + static_cast<float>(row) * (mCellSize.y + mSpacing.y))});
        ++index;
    }
}

float GridArrangement::GetRequiredHeight() const
{
    int placed = CountPlaced();
    int columns = GetColumnCount();
    // Integer division rounded up: 7 children in 3 columns need 9 / 3 = 3 rows.
    int rows = (placed + columns - 1) / columns;
    float height = mPaddingTop + mPaddingBottom;
    if (rows > 0)
    {
        height += static_cast<float>(rows) * mCellSize.y + static_cast<float>(rows - 1) * mSpacing.y;
    }
    return height;
}

}  // namespace Quorvane::Engine
