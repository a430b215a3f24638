// Toggle handlers readied by their manager: each toggle's look follows it, and the manager
// names the toggle that is on by its index.

#include "module/ui/ToggleManager.h"

#include <gtest/gtest.h>

#include "module/ui/ToggleHandlerTextColor.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Quorvane::Engine::Color;
using Quorvane::Engine::Image;
using Quorvane::Engine::TextLabel;
using Quorvane::Engine::Toggle;
using Quorvane::Module::UI::ToggleHandlerTextColor;
using Quorvane::Module::UI::ToggleManager;

class ToggleManagerTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    // Makes a complete handler on its own object. The object's name matters, because the handler's
    // index is read from it.
    ToggleHandlerTextColor* Handler(const std::string& name)
    {
        Quorvane::Engine::SceneObject* object = GetScene().CreateObject(name, mCanvas);
        auto* handler = object->AddComponent<ToggleHandlerTextColor>();
        handler->CustomToggle = object->AddComponent<Toggle>();
        handler->Label = object->AddComponent<TextLabel>();
        // Black is neither the white expected when on nor the red expected when off, so both later
        // checks need a real change of colour.
        handler->Label->SetColor(Color::Black());
        handler->Checkmark = object->AddComponent<Image>();
        handler->Checkmark->SetColor(Color::Red());
        return handler;
    }
};

TEST_F(ToggleManagerTest, TheActiveIndexIsTheNameOfTheFirstToggleThatIsOn)
{
    Quorvane::Engine::SceneObject* holder = GetScene().CreateObject("Units");
    // Off until the list is filled, because enabling the manager is what readies the handlers it
    // holds.
    holder->SetActive(false);
    auto* manager = holder->AddComponent<ToggleManager>();
    for (const char* name : {"0", "1", "2"})
    {
        manager->Handlers.emplace_back(Handler(name));
    }
    // Zero is the answer both for no toggle on and for the toggle named "0"; the result alone does
    // not tell them apart.
    EXPECT_EQ(manager->ActiveIndex(), 0);  // none is on
    holder->SetActive(true);               // readies the handlers

    ToggleHandlerTextColor* two = static_cast<ToggleHandlerTextColor*>(manager->Handlers[2].Get());
    // Only the toggle is touched. The label's new colour shows that the handler listens to it.
    two->CustomToggle->SetIsOn(true);
    EXPECT_EQ(manager->ActiveIndex(), 2);
    EXPECT_EQ(two->Label->GetColor(), Color::White());
    two->CustomToggle->SetIsOn(false);
    EXPECT_EQ(two->Label->GetColor(), Color::Red());  // the check mark's colour
    EXPECT_EQ(manager->ActiveIndex(), 0);
}

TEST_F(ToggleManagerTest, AToggleNameThatIsNoNumberCountsAsZero)
{
    struct Case
    {
        const char* name;
        int index;
        bool logged;
    };
    // The whole name has to be a number: "3a" gives 0 and not 3. A sign is accepted, so "-3" gives
    // -3.
    const Case cases[] = {{"7", 7, false},     {"-3", -3, false}, {"12", 12, false},
                          {"Metric", 0, true}, {"3a", 0, true},   {"", 0, true}};
    for (const Case& c : cases)
    {
        // Cleared for each case, so that a message from an earlier name cannot satisfy or spoil
        // this one.
        Logs().Clear();
        ToggleHandlerTextColor* handler = Handler(c.name);
        // Index is asked of a handler that no manager has readied; it needs only the object's
        // name.
        EXPECT_EQ(handler->Index(), c.index) << c.name;
        // Tested in both directions: a bad name must be logged, and a good one must not be.
        EXPECT_EQ(Logs().Has(std::string("[ToggleHanlder.GetIndex] Toggle name [") + c.name +
                             "] should be a valid int value."),
                  c.logged)
            << c.name;
    }
}

}  // namespace
