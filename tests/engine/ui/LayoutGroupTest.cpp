/*
 * Builds a row step by step and checks the minimum width the group reports, from empty to one
 * sized child, one label and one hidden child.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class LayoutGroupTest : public Testing::PlayerFixture
{
};

TEST_F(LayoutGroupTest, MinimumWidthAddsPaddingActiveChildrenAndSpacing)
{
    SceneObject* row = GetScene().CreateObject("Row");
    auto* group = row->AddComponent<LayoutGroup>();
    EXPECT_FLOAT_EQ(group->GetMinWidth(), 0.0f);
    group->SetPadding(8.0f, 12.0f);
    group->SetSpacing(5.0f);
    // Without children there are no gaps, so only the padding counts: 8 + 12.
    EXPECT_FLOAT_EQ(group->GetMinWidth(), 20.0f);

    GetScene().CreateObject("A", row)->AddComponent<RectLayout>()->SetSizeDelta({30.0f, 10.0f});
    SceneObject* text = GetScene().CreateObject("B", row);
    auto* label = text->AddComponent<TextLabel>();
    // This child is given no size, so its width has to come from the label.
    label->SetText("Kitchen\nDining room");
    label->SetFontSize(18);
    SceneObject* hidden = GetScene().CreateObject("C", row);
    hidden->AddComponent<RectLayout>()->SetSizeDelta({1000.0f, 10.0f});
    // The huge width would be obvious in the sum if inactive children counted.
    hidden->SetActive(false);

    const float textWidth = label->GetPreferredWidth();
    EXPECT_GT(textWidth, 0.0f);
    // The widest line counts.
    EXPECT_FLOAT_EQ(textWidth, label->GetFont()->MeasureWidth(U"Dining room", 18.0f));
    // Two active children have one gap between them, which gives 55 plus the text's width.
    EXPECT_FLOAT_EQ(group->GetMinWidth(), 8.0f + 30.0f + 5.0f + textWidth + 12.0f);
}

}  // namespace
}  // namespace Quorvane::Engine
