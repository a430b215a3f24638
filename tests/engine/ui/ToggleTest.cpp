// Toggles flipped by clicks, their check mark, and a group that keeps one on.

#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Quorvane::Engine::Toggle;
using Quorvane::Engine::ToggleGroup;

class ToggleTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    Toggle* MakeToggle(const std::string& name, float x)
    {
        Quorvane::Engine::SceneObject* object = Element(name, nullptr, x, 100, 80, 80);
        auto* toggle = object->AddComponent<Toggle>();
        toggle->SetGraphic(
            Element(name + "Check", object, 0, 0, 20, 20)->GetComponent<Quorvane::Engine::Image>());
        // The name is captured by value because the listener runs long after this call has
        // returned.
        toggle->AddListener([this, name](bool on) { mJournal->push_back(name + (on ? ":on" : ":off")); });
        return toggle;
    }
};

TEST_F(ToggleTest, AClickFlipsItAndItsCheckMarkFollows)
{
    Toggle* toggle = MakeToggle("A", 100);
    RunFrames(1);
    EXPECT_FALSE(toggle->GetGraphic()->GetSceneObject().IsActiveSelf());
    // The toggle covers 100..180 on both axes, so this is its centre.
    Tap(140, 140);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(toggle->GetGraphic()->GetSceneObject().IsActiveSelf());
    Tap(140, 140);
    EXPECT_FALSE(toggle->IsOn());
    // With false as the second argument no listener runs, which is why the journal below ends at
    // "A:off".
    toggle->SetIsOn(true, false);  // silently
    toggle->SetInteractable(false);
    Tap(140, 140);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(*mJournal, (Quorvane::Testing::Journal{"A:on", "A:off"}));
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn)
{
    auto* group = GetScene().CreateObject("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", 100);
    Toggle* b = MakeToggle("B", 300);
    a->SetGroup(group);
    b->SetGroup(group);
    // This goes through the listeners, unlike a silent set, so "A:on" opens the journal.
    a->SetIsOn(true);
    RunFrames(1);
    // B covers 300..380. Its click also turns A off, and A's listener hears of that before B's
    // own.
    Tap(340, 140);
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    EXPECT_EQ(group->GetActiveToggle(), b);
    // This tap changes nothing and so adds no journal entry.
    Tap(340, 140);  // the one that is on stays on
    EXPECT_TRUE(b->IsOn());
    group->SetSwitchOffAllowed(true);
    Tap(340, 140);
    EXPECT_FALSE(b->IsOn());
    // Once switching off is allowed the group may be left with no toggle on, reported as null.
    EXPECT_EQ(group->GetActiveToggle(), nullptr);
    EXPECT_EQ(*mJournal, (Quorvane::Testing::Journal{"A:on", "A:off", "B:on", "B:off"}));
}

}  // namespace
