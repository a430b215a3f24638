/*
 * Lays out cells in a grid with fixed cell size, spacing and padding, and compares their screen
 * rectangles with values worked out by hand. Rows fill from the upper left, and a child that is
 * inactive or ignores layout takes up no place.
 */
#include "engine/ui/GridArrangement.h"

#include <gtest/gtest.h>

#include "engine/runtime/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutHint.h"
#include "engine/ui/RectLayout.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

class GridArrangementTest : public Quorvane::Testing::PlayerFixture
{
};

}  // namespace

TEST_F(GridArrangementTest, CellsFillRowsFromTheUpperLeftSkippingInactiveAndIgnoredChildren)
{
    Screen::SetSize(1000, 1000);
    SceneObject* canvas = GetScene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* gridObject = GetScene().CreateObject("Grid", canvas);
    auto* gridRect = gridObject->AddComponent<RectLayout>();
    // With anchors and pivot at zero the grid starts at the screen's origin, so the expected
    // rectangles are also positions within the grid.
    gridRect->SetAnchorMin({0, 0});
    gridRect->SetAnchorMax({0, 0});
    gridRect->SetPivot({0, 0});
    gridRect->SetSizeDelta({330, 400});
    auto* grid = gridObject->AddComponent<GridArrangement>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 5});
    grid->SetPadding(5, 5, 10, 10);

    std::vector<SceneObject*> cells;
    for (int i = 0; i < 6; ++i)
    {
        cells.push_back(GetScene().CreateObject("Cell" + std::to_string(i), gridObject));
        cells.back()->AddComponent<RectLayout>();
    }
    cells[1]->SetActive(false);
    cells[2]->AddComponent<LayoutHint>()->SetIgnoringLayout(true);

    // (330 - 10 + 10) / 110 = 3 columns; four placed cells make two rows.
    EXPECT_EQ(grid->GetColumnCount(), 3);
    grid->Arrange();
    struct Case
    {
        int cell;
        Rect expected;
    };
    // The first row's bottom is at 400 - 10 - 50 = 340 and columns are 110 apart. Cell 5 wraps to
    // 340 - 55 = 285.
    const Case cases[] = {
        {0, {5, 340, 100, 50}}, {3, {115, 340, 100, 50}}, {4, {225, 340, 100, 50}}, {5, {5, 285, 100, 50}}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(*Canvas::GetScreenRect(*cells[c.cell]), c.expected) << "cell " << c.cell;
    }
    EXPECT_FLOAT_EQ(grid->GetRequiredHeight(), 10 + 50 + 5 + 50 + 10);

    grid->SetFixedColumnCount(1);
    grid->Arrange();
    // In a single column it is the fourth cell: 340 - 3 * 55 = 175.
    EXPECT_EQ(*Canvas::GetScreenRect(*cells[5]), (Rect{5, 175, 100, 50}));
}
