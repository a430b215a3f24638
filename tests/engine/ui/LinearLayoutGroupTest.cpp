// Rows and columns of children, and an element sized to its content.

#include "engine/ui/LinearLayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutHint.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Quorvane::Engine::Canvas;
using Quorvane::Engine::ContentSizeFitter;
using Quorvane::Engine::LayoutHint;
using Quorvane::Engine::LinearLayoutGroup;
using Quorvane::Engine::Rect;
using Quorvane::Engine::SceneObject;
using Quorvane::Engine::Vector2;

class LinearLayoutGroupTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    // An element without a screen rectangle comes back as an empty one, so a check fails on its
    // numbers instead of dereferencing nothing.
    Rect ScreenRect(const SceneObject* object) const
    {
        return Canvas::GetScreenRect(*object).value_or(Rect{});
    }
};

TEST_F(LinearLayoutGroupTest, ARowPlacesActiveChildrenLeftToRight)
{
    // The row reaches from y = 100 to 180, so its top padding of 5 puts the children's tops at
    // 175.
    SceneObject* row = Element("Row", nullptr, 100, 100, 500, 80);
    auto* layout = row->AddComponent<LinearLayoutGroup>();
    layout->SetPadding(10, 10, 5, 5);
    layout->SetSpacing(4);
    SceneObject* a = Element("A", row, 0, 0, 50, 30);
    // The hidden and the ignored child stand between A and B, where any room they took would shift
    // B.
    SceneObject* hidden = Element("Hidden", row, 0, 0, 70, 30);
    hidden->SetActive(false);
    SceneObject* ignored = Element("Ignored", row, 7, 7, 70, 30);
    ignored->AddComponent<LayoutHint>()->SetIgnoringLayout(true);
    SceneObject* b = Element("B", row, 0, 0, 60, 40);
    b->AddComponent<LayoutHint>()->SetPreferredWidth(90);
    RunFrames(1);

    EXPECT_EQ(ScreenRect(a).x, 110.0f);
    EXPECT_EQ(ScreenRect(a).y + ScreenRect(a).height, 175.0f);  // 5 below the row's top
    // A starts at 100 + 10 and is 50 wide, and the spacing adds 4. B's hint of 90 overrides its
    // own width of 60.
    EXPECT_EQ(ScreenRect(b).x, 164.0f);
    EXPECT_EQ(ScreenRect(b).width, 90.0f);
    EXPECT_EQ(ScreenRect(ignored).x, 107.0f);
    // Widths add up along the row, while the height comes from the tallest child, 40.
    EXPECT_EQ(layout->GetPreferredSize(), (Vector2{10 + 50 + 4 + 90 + 10, 5 + 40 + 5}));
}

TEST_F(LinearLayoutGroupTest, AColumnStretchesAndAFitterSizesItToItsChildren)
{
    SceneObject* column = Element("Column", nullptr, 100, 100, 300, 10);
    auto* layout = column->AddComponent<LinearLayoutGroup>();
    layout->SetDirection(LinearLayoutGroup::Direction::Vertical);
    layout->SetStretchingChildren(true);
    layout->SetPadding(0, 0, 10, 10);
    layout->SetSpacing(5);
    // Only the height is fitted: it grows from 10 to 175, and the width stays at 300 for the
    // children to stretch to.
    column->AddComponent<ContentSizeFitter>()->SetFitting(false, true);
    SceneObject* first = Element("First", column, 0, 0, 40, 100);
    SceneObject* second = Element("Second", column, 0, 0, 40, 50);
    RunFrames(2);

    EXPECT_EQ(ScreenRect(column).height, 10 + 100 + 5 + 50 + 10.0f);
    EXPECT_EQ(ScreenRect(column).width, 300.0f);
    EXPECT_EQ(ScreenRect(first).width, 300.0f);
    // Tops are compared with the column's own top because fitting changes where its edges lie.
    EXPECT_EQ(ScreenRect(first).y + ScreenRect(first).height,
              ScreenRect(column).y + ScreenRect(column).height - 10);
    EXPECT_EQ(ScreenRect(second).y + ScreenRect(second).height, ScreenRect(first).y - 5);
}

}  // namespace
