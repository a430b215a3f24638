/*
 * Checks how a rectangle's size comes from its parent's size, its anchors and its size delta, and
 * that setting a width is turned back into a delta.
 */
#include "engine/ui/RectLayout.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class RectLayoutTest : public Testing::PlayerFixture
{
};

TEST_F(RectLayoutTest, SizeIsTheAnchorsSpanOfTheParentPlusTheSizeDelta)
{
    SceneObject* parent = GetScene().CreateObject("Canvas");
    parent->AddComponent<RectLayout>()->SetSizeDelta({800.0f, 600.0f});
    SceneObject* child = GetScene().CreateObject("Bar", parent);
    auto* rect = child->AddComponent<RectLayout>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.5f, 1.0f});
    rect->SetSizeDelta({-20.0f, -100.0f});
    // Half of 800 and all of 600 lie between the anchors, so the size is 400 - 20 by 600 - 100.
    EXPECT_EQ(rect->GetSize(), Vector2(380.0f, 500.0f));
    rect->SetWidth(250.0f);
    EXPECT_FLOAT_EQ(rect->GetWidth(), 250.0f);
    // The anchors still span 400, so a width of 250 is kept as 250 - 400.
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, -150.0f);
    EXPECT_FLOAT_EQ(rect->GetHeight(), 500.0f);

    // Without a parent rectangle only the size delta counts.
    SceneObject* loose = GetScene().CreateObject("Loose");
    auto* looseRect = loose->AddComponent<RectLayout>();
    looseRect->SetAnchorMax({1.0f, 1.0f});
    looseRect->SetSizeDelta({40.0f, 30.0f});
    EXPECT_EQ(looseRect->GetSize(), Vector2(40.0f, 30.0f));
}

}  // namespace
}  // namespace Quorvane::Engine
