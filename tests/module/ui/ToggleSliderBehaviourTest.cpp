// A sliding switch: colours, the handle flush at one end, and the layout shown only while on.

#include "module/ui/ToggleSliderBehaviour.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

namespace {

using Quorvane::Engine::Color;
using Quorvane::Engine::Image;
using Quorvane::Engine::RectLayout;
using Quorvane::Engine::Toggle;
using Quorvane::Engine::Vector2;
using Quorvane::Module::UI::ToggleSliderBehaviour;

class ToggleSliderBehaviourTest : public Quorvane::Testing::UiSceneFixture
{
};

TEST_F(ToggleSliderBehaviourTest, TheSwitchFollowsItsToggle)
{
    Quorvane::Engine::SceneObject* object = GetScene().CreateObject("Slider", mCanvas);
    // The references and colours below must be set before the component is enabled; activating the
    // object afterwards starts it with everything in place.
    object->SetActive(false);
    auto* slider = object->AddComponent<ToggleSliderBehaviour>();
    slider->TargetToggle = object->AddComponent<Toggle>();
    slider->Bar = Element("Bar", object, 0, 0, 100, 40)->GetComponent<Image>();
    // Placed at x = 30, so neither end is reached by chance and the zero position below must have
    // been written.
    Quorvane::Engine::SceneObject* handle = Element("Handle", object, 30, 0, 40, 40);
    slider->Handle = handle->GetComponent<Image>();
    slider->HandleRectTransform = handle->GetComponent<RectLayout>();
    slider->AreaUnitLayout = GetScene().CreateObject("AreaUnits", object);
    slider->BarToggleOnColor = Color::Green();
    // All four colours differ, so a mix-up of bar and handle, or of on and off, would fail.
    slider->BarToggleOffColor = Color::Gray();
    slider->HandleToggleOnColor = Color::White();
    slider->HandleToggleOffColor = Color::Black();
    object->SetActive(true);

    slider->TargetToggle->SetIsOn(true);
    EXPECT_TRUE(slider->IsOn());
    EXPECT_EQ(slider->Bar->GetColor(), Color::Green());
    EXPECT_EQ(slider->Handle->GetColor(), Color::White());
    // Pivot and both anchors at x = 1 with no offset put the handle's right edge on the right edge
    // of its parent, whatever the handle's width.
    EXPECT_EQ(slider->HandleRectTransform->GetPivot().x, 1.0f);
    EXPECT_EQ(slider->HandleRectTransform->GetAnchorMin().x, 1.0f);
    EXPECT_EQ(slider->HandleRectTransform->GetAnchorMax().x, 1.0f);
    EXPECT_EQ(slider->HandleRectTransform->GetAnchoredPosition(), (Vector2{0, 0}));
    EXPECT_TRUE(slider->AreaUnitLayout->IsActiveSelf());

    slider->TargetToggle->SetIsOn(false);
    EXPECT_EQ(slider->Bar->GetColor(), Color::Gray());
    EXPECT_EQ(slider->Handle->GetColor(), Color::Black());
    // The mirror image of the on state: x = 0 puts the left edge of the handle on the left edge of
    // the parent.
    EXPECT_EQ(slider->HandleRectTransform->GetPivot().x, 0.0f);
    EXPECT_EQ(slider->HandleRectTransform->GetAnchorMax().x, 0.0f);
    EXPECT_FALSE(slider->AreaUnitLayout->IsActiveSelf());
    // After enabling and two switches there is still one listener, so following the toggle does
    // not add another each time.
    EXPECT_EQ(slider->TargetToggle->GetListenerCount(), 1u);
}

}  // namespace
