/*
 * Checks an alert that opens with one or two buttons and runs the chosen button's action after it
 * has closed. Show fills the texts and plays the tween group forwards; a click or Close plays it
 * backwards, and the group's end lets the action run. The tests follow the animation through
 * openness and the actions through ran, and let time pass with Settle between steps.
 */
#include "module/ui/UIAlertManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenPlayer.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::UI::UIAlertManager;

namespace {

// An alert panel like the scene's: a group of one tween player that opens in 0.25 s.
class UIAlertManagerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    // Wires the panel by hand. The title, message and button texts are labels of their own, so the
    // tests can read each one directly.
    UIAlertManagerTest()
    {
        SceneObject* panel = GetScene().CreateObject("AlertPanel");
        auto* player = panel->AddComponent<TweenPlayer>();
        // Copies the animated value out: 1 means fully open and 0 fully closed.
        player->AddTrack(TweenTrack::Value(0.0f, 1.0f, 0.25f, [this](float value) { openness = value; }));
        auto* group = panel->AddComponent<TweenGroupController>();
        group->AllPlayTweens.emplace_back(player);
        alert = panel->AddComponent<UIAlertManager>();
        alert->TweenController = group;
        alert->BtnYes = Button("ButtonYes", panel);
        alert->BtnNo = Button("ButtonNo", panel);
        alert->BtnConfirm = Button("ButtonConfirm", panel);
        alert->BtnYesText = Label("YesText", panel);
        alert->BtnNoText = Label("NoText", panel);
        alert->BtnConfirmText = Label("ConfirmText", panel);
        alert->DisplayTitle = Label("Title", panel);
        alert->DisplayMessage = Label("Message", panel);
    }
    Quorvane::Engine::Button* Button(const char* name, SceneObject* parent)
    {
        return GetScene().CreateObject(name, parent)->AddComponent<Quorvane::Engine::Button>();
    }
    TextLabel* Label(const char* name, SceneObject* parent)
    {
        return GetScene().CreateObject(name, parent)->AddComponent<TextLabel>();
    }
    // Makes an action that records its name when run, so ran shows which actions ran, how often
    // and in what order. The name is captured by value, as the action is called long after this
    // returns.
    std::function<void()> Note(const std::string& what)
    {
        return [this, what] { ran.push_back(what); };
    }
    bool Shown(const Ref<Quorvane::Engine::Button>& button) const
    {
        return button->GetSceneObject().IsActiveSelf();
    }
    // Twice the 0.25 s of the animation, enough for an opening or a closing to end.
    void Settle() { RunSeconds(0.5); }

    UIAlertManager* alert = nullptr;
    float openness = 0.0f;
    std::vector<std::string> ran;
};

}  // namespace

TEST_F(UIAlertManagerTest, EachFormShowsItsButtonsTextsAndTitle)
{
    struct Case
    {
        const char* name;
        std::function<void(UIAlertManager&)> show;
        bool pair;
        const char* title;
    };
    // The order matters, as one alert goes through all the cases without being closed. The
    // untitled forms after titled ones must clear the old title, and each change of form must hide
    // the buttons of the form before.
    const Case cases[] = {
        {"two buttons", [](UIAlertManager& a) { a.Show("Discard?", "Yes", "No", nullptr, nullptr); }, true,
         ""},
        {"two buttons with a title",
         [](UIAlertManager& a) { a.Show("Editor", "Discard?", "Yes", "No", nullptr, nullptr); }, true,
         "Editor"},
        {"one button", [](UIAlertManager& a) { a.Show("Saved.", "OK", nullptr); }, false, ""},
        {"one button with a title", [](UIAlertManager& a) { a.Show("Network", "Saved.", "OK", nullptr); },
         false, "Network"},
        {"two buttons again, untitled",
         [](UIAlertManager& a) { a.Show("Discard?", "Yes", "No", nullptr, nullptr); }, true, ""},
    };
    for (const Case& c : cases)
    {
        c.show(*alert);
        Settle();
        EXPECT_FLOAT_EQ(openness, 1.0f) << c.name;
        EXPECT_EQ(Shown(alert->BtnYes), c.pair) << c.name;
        EXPECT_EQ(Shown(alert->BtnNo), c.pair) << c.name;
        // The single button and the pair exclude each other, so one flag covers all three buttons.
        EXPECT_EQ(Shown(alert->BtnConfirm), !c.pair) << c.name;
        EXPECT_EQ(alert->DisplayTitle->GetText(), c.title) << c.name;
    }
    // Read after the last case, a two-button form. "OK" is still in the confirm label from the
    // one-button case before it, since the two-button form does not write there.
    EXPECT_EQ(alert->DisplayMessage->GetText(), "Discard?");
    EXPECT_EQ(alert->BtnYesText->GetText(), "Yes");
    EXPECT_EQ(alert->BtnNoText->GetText(), "No");
    EXPECT_EQ(alert->BtnConfirmText->GetText(), "OK");
}

TEST_F(UIAlertManagerTest, AButtonsActionRunsOnceAfterTheClosingAnimation)
{
    // The action for No comes before the one for Yes, though the button texts come in the other
    // order.
    alert->Show("Discard?", "Yes", "No", Note("no"), Note("yes"));
    Settle();
    alert->BtnYes->Click();
    EXPECT_TRUE(ran.empty());
    // Three frames are well short of 0.25 s, so the closing is still under way.
    RunFrames(3);
    EXPECT_TRUE(ran.empty()) << "the action waits for the closing animation";
    Settle();
    EXPECT_FLOAT_EQ(openness, 0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"yes"}));

    // Later openings and closings finish the same group without running it again.
    alert->Show("Saved.", "OK", nullptr);
    // This opening and the closing below each bring the group to its end again. An action that was
    // not dropped after its run would add a second "yes".
    Settle();
    alert->Close();
    Settle();
    EXPECT_EQ(ran, (std::vector<std::string>{"yes"}));
}

TEST_F(UIAlertManagerTest, EdgeCasesOfClosingAndReplacing)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // The actions are empty, never chosen, or replaced in turn; in all three the alert must end
    // closed.
    const Case cases[] = {
        {"a button without an action closes and runs nothing",
         [this] {
             // The null action is put to the test by the click: it must close the alert without
             // calling anything.
             alert->Show("Saved.", "OK", nullptr);
             Settle();
             alert->BtnConfirm->Click();
         },
         {}},
        {"Close runs no button's action",
         [this] {
             alert->Show("Discard?", "Yes", "No", Note("no"), Note("yes"));
             Settle();
             // Both actions are set here, and closing by code must pick neither.
             alert->Close();
         },
         {}},
        {"the second of two alerts decides",
         [this] {
             alert->Show("First?", "Yes", "No", Note("first no"), Note("first yes"));
             Settle();
             // Shown over the first alert while it is open. Both actions are replaced, so No runs
             // "second no" and nothing of the first is left.
             alert->Show("Second?", "Yes", "No", Note("second no"), Note("second yes"));
             Settle();
             alert->BtnNo->Click();
         },
         {"second no"}},
    };
    for (const Case& c : cases)
    {
        ran.clear();
        c.act();
        // Each case ends with the closing just started, so this wait is what lets an action run,
        // or shows that none does.
        Settle();
        EXPECT_FLOAT_EQ(openness, 0.0f) << c.name;
        EXPECT_EQ(ran, c.expected) << c.name;
    }
}
