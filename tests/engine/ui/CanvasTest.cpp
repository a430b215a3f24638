/*
 * Checks how layout settings turn into screen rectangles. Each element takes its rectangle from
 * its parent's, up to a canvas that has the size of the screen, so the screen size is set before
 * anything is measured. Coordinates start at the lower left with y pointing up.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "engine/runtime/Screen.h"
#include "engine/ui/RectLayout.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

class CanvasTest : public Quorvane::Testing::PlayerFixture
{
protected:
    // The size is the anchor span times the parent's size plus sizeDelta, and the pivot sits at
    // the anchor point moved by position. With equal anchors sizeDelta is therefore the size
    // itself.
    SceneObject* Element(SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 position, Vector2 sizeDelta)
    {
        SceneObject* object = GetScene().CreateObject("Element", parent);
        auto* rect = object->AddComponent<RectLayout>();
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(sizeDelta);
        return object;
    }
};

}  // namespace

TEST_F(CanvasTest, ElementRectanglesFollowAnchorsPivotAndScale)
{
    Screen::SetSize(1000, 500);
    SceneObject* canvas = GetScene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    struct Case
    {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vector3 scale;
        Rect expected;
    };
    // Centred: the anchor is at (500, 250), and half of 100 by 50 back from it gives (450, 225).
    // Stretched: 1000 - 20 and 500 - 20 leave 10 on each side. Upper left: the top edge is at 500
    // - 10 = 490, so the bottom is at 450. Scaling halves the size around (500, 250).
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {1, 1, 1},
         {450, 225, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {1, 1, 1},
         {10, 10, 980, 480}},
        {"upper left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {80, 40}, {1, 1, 1}, {10, 450, 80, 40}},
        {"scaled about the pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {0.5f, 0.5f, 1},
         {475, 237.5f, 50, 25}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {1, 1, 1}, {0, 5, 1000, 60}},
    };
    for (const Case& c : cases)
    {
        SceneObject* element = Element(canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        element->GetTransform().SetLocalScale(c.scale);
        auto rect = Canvas::GetScreenRect(*element);
        ASSERT_TRUE(rect.has_value()) << c.name;
        EXPECT_EQ(*rect, c.expected) << c.name;
    }
}

TEST_F(CanvasTest, NestedElementsAndObjectsWithoutLayoutUseTheParentRectangle)
{
    Screen::SetSize(800, 600);
    SceneObject* canvas = GetScene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* panel = Element(canvas, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    SceneObject* group = GetScene().CreateObject("Plain", panel);
    // The plain parent passes on the panel's 400 by 600, so the pivot, the lower right corner, is
    // at (390, 10) and the left edge at 390 - 50 = 340.
    SceneObject* button = Element(group, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 20});
    EXPECT_EQ(*Canvas::GetScreenRect(*group), (Rect{0, 0, 400, 600}));
    EXPECT_EQ(*Canvas::GetScreenRect(*button), (Rect{340, 10, 50, 20}));
    // The canvas follows the screen.
    Screen::SetSize(600, 800);
    // The panel is now 300 wide: 300 - 10 - 50 = 240.
    EXPECT_EQ(*Canvas::GetScreenRect(*button), (Rect{240, 10, 50, 20}));
    EXPECT_EQ(panel->GetComponent<RectLayout>()->GetSize(), (Vector2{300, 800}));

    SceneObject* outside = GetScene().CreateObject("Outside");
    // Without a canvas above it an object has no screen rectangle.
    EXPECT_FALSE(Canvas::GetScreenRect(*outside).has_value());
}
