/*
 * Checks that a title background's width follows the minimum width of a layout group's content
 * while its height stays as set. The component needs both references; the test gives them one at a
 * time and runs a frame after each change before it reads the width.
 */
#include "module/ui/AutoFixPageTitleWidth.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/PlayerFixture.h"

namespace {

class AutoFixPageTitleWidthTest : public Quorvane::Testing::PlayerFixture
{
};

TEST_F(AutoFixPageTitleWidthTest, TheBackgroundFollowsTheContentsMinimumWidthEveryFrame)
{
    using namespace Quorvane::Engine;
    SceneObject* title = GetScene().CreateObject("Title");
    auto* background = title->AddComponent<Image>();
    auto* backgroundRect = title->AddComponent<RectLayout>();
    backgroundRect->SetSizeDelta({50.0f, 64.0f});
    SceneObject* content = GetScene().CreateObject("Content", title);
    auto* group = content->AddComponent<LayoutGroup>();
    group->SetPadding(10.0f, 10.0f);
    group->SetSpacing(4.0f);
    SceneObject* icon = GetScene().CreateObject("Icon", content);
    icon->AddComponent<RectLayout>()->SetSizeDelta({32.0f, 32.0f});
    SceneObject* text = GetScene().CreateObject("Text", content);
    auto* label = text->AddComponent<TextLabel>();
    label->SetText("Bedroom");

    auto* fix = title->AddComponent<AutoFixPageTitleWidth>();
    fix->SetTitleBackground(background);
    RunFrames(1);
    EXPECT_FLOAT_EQ(backgroundRect->GetWidth(), 50.0f);  // no layout group yet: unchanged

    fix->SetLayoutGroup(group);
    RunFrames(1);
    // Left padding, icon, the one gap between two children, label and right padding: 56 plus the
    // label's width. That width is read from the label because it depends on how the text is
    // measured.
    const float expected = 10.0f + 32.0f + 4.0f + label->GetPreferredWidth() + 10.0f;
    EXPECT_FLOAT_EQ(backgroundRect->GetWidth(), expected);
    EXPECT_FLOAT_EQ(backgroundRect->GetHeight(), 64.0f);

    // Nothing is called on the component here, so the growth shows that the width is worked out
    // again in a later frame.
    label->SetText("Master bedroom with balcony");
    RunFrames(1);
    EXPECT_GT(backgroundRect->GetWidth(), expected);
}

}  // namespace
