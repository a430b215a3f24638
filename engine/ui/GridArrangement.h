#pragma once
// Places the active children of an element in a grid of equal cells, row by row from the upper
// left: cell size, spacing, padding, and a fixed number of columns (or as many as fit). Children
// with a LayoutHint that ignores layout keep their place. Arranges in LateUpdate and on demand.

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class GridArrangement : public Behaviour
{
public:
    GridArrangement();
    ~GridArrangement() override;

    Vector2 GetCellSize() const { return mCellSize; }
    void SetCellSize(Vector2 size) { mCellSize = size; }
    Vector2 GetSpacing() const { return mSpacing; }
    void SetSpacing(Vector2 spacing) { mSpacing = spacing; }
    // Padding: left, right, top, bottom.
    void SetPadding(float left, float right, float top, float bottom);
    // 0: as many columns as fit the element's width (at least one).
    int GetFixedColumnCount() const { return mFixedColumns; }
    void SetFixedColumnCount(int columns) { mFixedColumns = columns < 0 ? 0 : columns; }

    int GetColumnCount() const;
    void Arrange();
    // Height the arranged rows need, paddings included.
    float GetRequiredHeight() const;

protected:
    void LateUpdate() override { Arrange(); }

private:
    int CountPlaced() const;

    Vector2 mCellSize{100.0f, 100.0f};
    Vector2 mSpacing;
    float mPaddingLeft = 0.0f;
    float mPaddingRight = 0.0f;
    float mPaddingTop = 0.0f;
    float mPaddingBottom = 0.0f;
    int mFixedColumns = 0;
};

}  // namespace Quorvane::Engine
