/*
 * Checks that a layout element is mirrored horizontally when it is enabled under Arabic, and left
 * alone under another language. The fixture builds elements switched off, each test picks the
 * language first, and SetActive(true) then sets the component to work. Anchors, pivot, anchored
 * position and local position are all compared, with the vertical parts expected to stay the same.
 */
#include "module/ui/SupportArabicPositionRuntime.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/RectLayout.h"
#include "tests/module/ui/LocalizationFixture.h"

namespace Quorvane::Module::i18n {
namespace {

using Engine::Vector2;

class SupportArabicPositionRuntimeTest : public LocalizationFixture
{
protected:
    Engine::SceneObject* MakeElement(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, float x)
    {
        Engine::SceneObject* object = GetScene().CreateObject("Element");
        // Kept off until the test activates it, so the component is first enabled when anchors,
        // pivot and position are in place.
        object->SetActive(false);
        auto* rect = object->AddComponent<Engine::RectLayout>();
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition({x, 7.0f});
        // Given the same x as the anchored position, since the tests expect the sign of both to
        // turn.
        object->GetTransform().SetLocalPosition({x, 7.0f, 0.0f});
        object->AddComponent<SupportArabicPositionRuntime>();
        return object;
    }
};

TEST_F(SupportArabicPositionRuntimeTest, LeftAnchoredElementsMoveToTheRightEdgeInArabicOnce)
{
    UseLanguage("Arabic");
    Engine::SceneObject* object = MakeElement({0.0f, 0.2f}, {0.0f, 0.8f}, {0.0f, 0.5f}, 24.0f);
    object->SetActive(true);
    auto* rect = object->GetComponent<Engine::RectLayout>();
    EXPECT_EQ(rect->GetAnchorMin(), Vector2(1.0f, 0.2f));
    EXPECT_EQ(rect->GetAnchorMax(), Vector2(1.0f, 0.8f));
    EXPECT_EQ(rect->GetPivot(), Vector2(1.0f, 0.5f));
    EXPECT_EQ(rect->GetAnchoredPosition(), Vector2(-24.0f, 7.0f));
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalPosition().x, -24.0f);

    // Only the first enabling mirrors.
    object->SetActive(false);
    // A second mirroring would undo the first, taking the anchor back to 0 and x from -24 to 24.
    object->SetActive(true);
    EXPECT_EQ(rect->GetAnchorMin(), Vector2(1.0f, 0.2f));
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalPosition().x, -24.0f);
}

TEST_F(SupportArabicPositionRuntimeTest, AnythingButZeroBecomesZero)
{
    UseLanguage("Arabic");
    // The rule is not 1 - x, which would keep 0.5 at 0.5. An x of 0 becomes 1 and another value
    // becomes 0, so 0.5 and 1.0 both end at 0.
    Engine::SceneObject* object = MakeElement({0.5f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, -10.0f);
    object->SetActive(true);
    auto* rect = object->GetComponent<Engine::RectLayout>();
    EXPECT_EQ(rect->GetAnchorMin(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->GetAnchorMax(), Vector2(0.0f, 1.0f));
    EXPECT_EQ(rect->GetPivot(), Vector2(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalPosition().x, 10.0f);
}

TEST_F(SupportArabicPositionRuntimeTest, OtherLanguagesAndElementsWithoutARectangleStayAsTheyAre)
{
    UseLanguage("German");
    Engine::SceneObject* object = MakeElement({0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, 24.0f);
    object->SetActive(true);
    EXPECT_EQ(object->GetComponent<Engine::RectLayout>()->GetAnchorMin(), Vector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalPosition().x, 24.0f);

    UseLanguage("Arabic");
    Engine::SceneObject* bare = GetScene().CreateObject("Bare");
    // This object is already active, so adding the component enables it at once and the error is
    // logged without a further step.
    bare->AddComponent<SupportArabicPositionRuntime>();
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error,
                           "[SupportArabicPositionRuntime.OnEnable] No rectangle layout on Bare"));
}

}  // namespace
}  // namespace Quorvane::Module::i18n
