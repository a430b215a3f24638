/*
 * Checks a stack of pages whose top is the current state and whose entries each carry an action
 * for leaving. Init has to come before Push and Pop, which otherwise log and change nothing. The
 * fixture writes leave actions and state events into one journal, so the tests can check their
 * order against each other. A pop takes the entry off, runs its action and then announces the page
 * below, if there is one.
 */
#include "module/ui/BackStateController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/PlayerFixture.h"

using Quorvane::Module::UI::BackState;
using Quorvane::Module::UI::BackStateController;
using State = BackState::State;

namespace {

class BackStateControllerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    BackStateControllerTest()
    {
        stack = GetScene().CreateObject("BackState")->AddComponent<BackStateController>();
        // Subscribed once, before any Init. The events seen after Init show that it keeps this
        // subscription.
        stack->AddOnUIStateChanged(
            [this](State state) { journal.push_back(std::string("event:") + BackState::StateName(state)); });
    }
    // Makes a leave action that reads the top when it runs, not when it is pushed. That exposes
    // the order inside Pop: the entry is already off the stack when its action is called. The text
    // is captured by copy because the action outlives this call.
    BackState::Action Note(const std::string& what)
    {
        return [this, what] {
            journal.push_back(what + " (top " + BackState::StateName(stack->TopState()) + ")");
        };
    }

    BackStateController* stack = nullptr;
    std::vector<std::string> journal;
};

const char* kEmpty = "[BackStateController.Pop] State stack is empty";

}  // namespace

TEST_F(BackStateControllerTest, PagesLeaveInReverseOrderAndAnnounceThePageBelow)
{
    stack->Init();
    stack->Push(State::Preview, Note("leave preview"));
    stack->Push(State::VR, Note("leave VR"));
    journal.clear();

    stack->Pop();
    EXPECT_EQ(journal, (std::vector<std::string>{"leave VR (top Preview)", "event:Preview"}));
    journal.clear();
    stack->Pop();
    // The last pop runs its action but sends no event, since no page is left below to announce.
    EXPECT_EQ(journal, (std::vector<std::string>{"leave preview (top None)"}));
    journal.clear();
    stack->Pop();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Logs().Has(kEmpty));
    // The pops announced only Preview, so this line comes from pushing VR.
    EXPECT_TRUE(Logs().Has("[BackStateController.BroadcastUIStateChangedEvent] Current UI page= VR"));
}

TEST_F(BackStateControllerTest, PushesFollowTheTopOnlyRule)
{
    struct Case
    {
        const char* name;
        std::vector<State> pushes;
        std::vector<State> expectedStack;  // bottom first
        int refused;
    };
    // A push is refused only when its state equals the top. Preview, VR, Preview is therefore
    // accepted in full, although Preview is already lower down.
    const Case cases[] = {
        {"the same page twice", {State::Preview, State::Preview}, {State::Preview}, 1},
        {"a deeper page again",
         {State::Preview, State::VR, State::Preview},
         {State::Preview, State::VR, State::Preview},
         0},
        {"the top after a different page",
         {State::VR, State::Preview, State::Preview},
         {State::VR, State::Preview},
         1},
    };
    for (const Case& c : cases)
    {
        stack->Init();
        Logs().Clear();
        for (State state : c.pushes)
        {
            stack->Push(state, nullptr);
        }
        EXPECT_EQ(Logs().Count("[BackStateController.Push] Current state exist!"), c.refused) << c.name;
        std::vector<State> popped;
        while (stack->TopState() != State::None)
        {
            // Entries come off top first, so each goes to the front to match the bottom-first
            // order of the table.
            popped.insert(popped.begin(), stack->TopState());
            stack->Pop();
        }
        EXPECT_EQ(popped, c.expectedStack) << c.name;
    }
}

TEST_F(BackStateControllerTest, PoppingTheTopRemovesItsStateFromTheSetEvenWithAnotherEntryBelow)
{
    stack->Init();
    stack->Push(State::Preview, nullptr);
    stack->Push(State::VR, nullptr);
    stack->Push(State::Preview, nullptr);
    EXPECT_TRUE(stack->IsContainsState(State::Preview));
    stack->Pop();
    EXPECT_EQ(stack->TopState(), State::VR);
    EXPECT_FALSE(stack->IsContainsState(State::Preview));
    EXPECT_TRUE(stack->IsContainsState(State::VR));
}

TEST_F(BackStateControllerTest, UseBeforeInitIsLoggedAndChangesNothing)
{
    EXPECT_EQ(stack->TopState(), State::None);
    stack->Push(State::Preview, Note("never"));
    stack->Pop();
    EXPECT_TRUE(Logs().Has(
        "[BackStateController.Push] State stack is null, please call 'Init' before use this funciton"));
    EXPECT_TRUE(Logs().Has("[BackStateController.Pop] State stack is null"));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(stack->IsContainsState(State::Preview));
}

TEST_F(BackStateControllerTest, InitEmptiesTheStackAndMakesTheBackButtonPop)
{
    auto* button = GetScene().CreateObject("Back")->AddComponent<Quorvane::Engine::Button>();
    button->GetOnClick().AddListener([this] { journal.push_back("old listener"); });
    // The button is assigned before Init because Init attaches the pop to it and drops the
    // listener added above.
    stack->mBackButton = button;
    stack->Init();
    stack->Push(State::Preview, Note("leave preview"));
    // This second Init must not attach the pop again: with two listeners, one click would pop
    // twice.
    stack->Init();
    EXPECT_EQ(stack->TopState(), State::None);
    stack->Push(State::Preview, Note("leave preview"));
    journal.clear();
    button->Click();
    // The first click empties the stack, so this one only logs and adds nothing to the journal.
    button->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"leave preview (top None)"}));
    EXPECT_EQ(button->GetOnClick().GetListenerCount(), 1u);
    EXPECT_TRUE(Logs().Has(kEmpty));
}
