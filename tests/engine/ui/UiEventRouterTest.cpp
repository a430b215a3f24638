/*
 * Drives the event router with made-up touches, mouse frames and keys, and checks which receivers
 * are notified and in which order. Each test places elements on the fixture's canvas, feeds input
 * one frame at a time, then compares a click counter or the shared journal with what the gesture
 * should have produced. Order matters in the journal checks, since a whole list is compared, and
 * reading through Take empties it between steps.
 */
#include "engine/ui/UiEventRouter.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Quorvane::Engine;
using Quorvane::Testing::DragOnlyReceiver;
using Quorvane::Testing::Journal;
using Quorvane::Testing::JournalReceiver;

namespace {

class UiEventRouterTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    // Hands over the entries noted since the last call and empties the journal, so each
    // expectation covers only the steps just before it. The vector is cleared in place because the
    // receivers hold the same one.
    Journal Take()
    {
        Journal taken = *mJournal;
        mJournal->clear();
        return taken;
    }
};

}  // namespace

TEST_F(UiEventRouterTest, ATapClicksTheButtonUnderItOrTheButtonAboveTheElementHit)
{
    SceneObject* buttonObject = Element("Button", nullptr, 100, 100, 200, 100);
    auto* button = buttonObject->AddComponent<Button>();
    // Placed inside the button, the icon covers 110..130 on the canvas. It has no click receiver
    // of its own, so a tap at (115, 115) has to reach the button above it.
    Element("Icon", buttonObject, 10, 10, 20, 20);
    int clicks = 0;
    button->GetOnClick().AddListener([&] { ++clicks; });

    struct Case
    {
        const char* name;
        Vector2 press;
        Vector2 release;
        int clicks;
    };
    // A click needs both the press and the release on the button; either one alone counts for
    // nothing.
    const Case cases[] = {
        {"tap on the button", {150, 150}, {150, 150}, 1},
        {"tap on its icon", {115, 115}, {115, 115}, 1},
        {"released off the button", {150, 150}, {500, 500}, 0},
        {"pressed off the button", {500, 500}, {150, 150}, 0},
    };
    for (const Case& c : cases)
    {
        clicks = 0;
        Touch(c.press.x, c.press.y, TouchPhase::Began);
        Touch(c.release.x, c.release.y, TouchPhase::Ended);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
    button->SetInteractable(false);
    clicks = 0;
    Tap(150, 150);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventRouterTest, APressMoveAndReleaseRunsTheWholeGestureInOrder)
{
    SceneObject* element = Element("Item", nullptr, 0, 0, 400, 400);
    element->AddComponent<JournalReceiver>(mJournal);
    Touch(100, 100, TouchPhase::Began);
    EXPECT_EQ(Take(), (Journal{"Item:Enter", "Item:Select", "Item:Down", "Item:PotentialDrag"}));
    EXPECT_TRUE(mRouter->IsPointerOverUi(0));
    // Five pixels stay under the threshold.
    Touch(105, 100, TouchPhase::Moved, {5, 0});
    EXPECT_TRUE(Take().empty());
    // The frame that crosses the threshold brings both the begin and the first drag.
    Touch(130, 100, TouchPhase::Moved, {25, 0});
    EXPECT_EQ(Take(), (Journal{"Item:BeginDrag", "Item:Drag"}));
    // A finger that rests sends no further drag, although the drag is still going on.
    Touch(130, 100, TouchPhase::Stationary);
    EXPECT_TRUE(Take().empty());
    Touch(130, 100, TouchPhase::Ended);
    // The element handles both press and drag, so the release over it is still a click.
    EXPECT_EQ(Take(), (Journal{"Item:Up", "Item:Click", "Item:EndDrag", "Item:Exit"}));
    RunFrames(1);
    EXPECT_FALSE(mRouter->IsPointerOverUi(0));
    EXPECT_FALSE(mRouter->IsPointerOverUi());
}

TEST_F(UiEventRouterTest, ADragTakenByAnAncestorEndsThePressWithoutAClick)
{
    SceneObject* list = Element("List", nullptr, 0, 0, 500, 500);
    list->AddComponent<DragOnlyReceiver>(mJournal);
    SceneObject* cell = Element("Cell", list, 0, 0, 100, 100);
    auto* button = cell->AddComponent<Button>();
    int clicks = 0;
    button->GetOnClick().AddListener([&] { ++clicks; });

    // The cell's button takes presses but not drags, so the search for a drag receiver goes up to
    // the list. The release at (50, 90) is still inside the 100 x 100 cell, so it is the drag and
    // not the position that suppresses the click.
    Touch(50, 50, TouchPhase::Began);
    Touch(50, 80, TouchPhase::Moved, {0, 30});
    Touch(50, 90, TouchPhase::Moved, {0, 10});
    Touch(50, 90, TouchPhase::Ended);
    EXPECT_EQ(Take(), (Journal{"List:BeginDrag", "List:Drag", "List:Drag", "List:EndDrag"}));
    EXPECT_EQ(clicks, 0);

    // A plain tap afterwards clicks again: the drag leaves nothing behind that blocks the next
    // press.
    Tap(50, 50);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventRouterTest, AReleaseAfterADragDropsOnTheElementUnderThePointer)
{
    Element("Source", nullptr, 0, 0, 100, 100)->AddComponent<DragOnlyReceiver>(mJournal);
    Element("Target", nullptr, 300, 0, 100, 100)->AddComponent<JournalReceiver>(mJournal);
    Touch(50, 50, TouchPhase::Began);
    // One step carries the finger from one element to the other. The target is entered before the
    // source begins its drag, and on release the drop comes before the end of the drag. The source
    // notes no enter or exit because its receiver handles drags only.
    Touch(350, 50, TouchPhase::Moved, {300, 0});
    Touch(350, 50, TouchPhase::Ended);
    EXPECT_EQ(Take(), (Journal{"Target:Enter", "Source:BeginDrag", "Source:Drag", "Target:Drop",
                               "Source:EndDrag", "Target:Exit"}));
}

TEST_F(UiEventRouterTest, TheMouseHoversScrollsAndClicks)
{
    SceneObject* panel = Element("Panel", nullptr, 0, 0, 500, 500);
    panel->AddComponent<JournalReceiver>(mJournal);
    SceneObject* inner = Element("Inner", panel, 0, 0, 100, 100);
    inner->AddComponent<JournalReceiver>(mJournal);

    Mouse(300, 300);
    EXPECT_EQ(Take(), (Journal{"Panel:Enter"}));
    Mouse(50, 50);
    // Entering a child leaves the parent entered.
    EXPECT_EQ(Take(), (Journal{"Inner:Enter"}));
    Mouse(50, 50, false, false, false, 2.0f);
    EXPECT_EQ(Take(), (Journal{"Inner:Scroll"}));
    // Press and release come in separate frames, and the journal is read once after both.
    Mouse(50, 50, true);
    Mouse(50, 50, false, false, true);
    EXPECT_EQ(Take(),
              (Journal{"Inner:Select", "Inner:Down", "Inner:PotentialDrag", "Inner:Up", "Inner:Click"}));
    // Outside both elements, the exits run from the inner one outwards.
    Mouse(800, 800);
    EXPECT_EQ(Take(), (Journal{"Inner:Exit", "Panel:Exit"}));
    EXPECT_FALSE(mRouter->IsPointerOverUi(PointerData::MousePointerId));
}

TEST_F(UiEventRouterTest, APressSelectsTheElementAndTheBackKeyCancelsIt)
{
    auto* first = Element("First", nullptr, 0, 0, 100, 100)->AddComponent<JournalReceiver>(mJournal);
    Element("Second", nullptr, 200, 0, 100, 100)->AddComponent<JournalReceiver>(mJournal);
    Tap(50, 50);
    EXPECT_EQ(mRouter->GetSelected(), &first->GetSceneObject());
    Journal journal = Take();
    // Entry 0 is the enter that comes before the selection when a finger lands.
    EXPECT_EQ(journal[1], "First:Select");
    int updates = first->updates;
    RunFrames(2);
    // The selected element is updated once a frame, which is counted rather than put in the
    // journal.
    EXPECT_EQ(first->updates, updates + 2);

    InputFrame back;
    back.keysDown.push_back(KeyCode::Escape);
    Input::Feed(back);
    RunFrames(1);
    EXPECT_EQ(Take(), (Journal{"First:Cancel"}));
    // These two calls notify the selected element directly; no input or frame is needed before the
    // journal is read.
    mRouter->SendMove({0, -1});
    mRouter->SendSubmit();
    EXPECT_EQ(Take(), (Journal{"First:Move", "First:Submit"}));

    Tap(250, 50);
    journal = Take();
    // The old selection is let go before the new one is made. Entry 0 is the second element's
    // enter.
    EXPECT_EQ(journal[1], "First:Deselect");
    EXPECT_EQ(journal[2], "Second:Select");
    // A press on empty canvas clears the selection.
    Tap(800, 800);
    EXPECT_EQ(mRouter->GetSelected(), nullptr);
    EXPECT_EQ(Take(), (Journal{"Second:Deselect"}));
}

TEST_F(UiEventRouterTest, AReceiverThatDestroysItsElementEndsTheGestureSafely)
{
    SceneObject* element = Element("Doomed", nullptr, 0, 0, 100, 100);
    auto* button = element->AddComponent<Button>();
    // The element goes away in the middle of its own click, while the router still has the rest of
    // the release to work through.
    button->GetOnClick().AddListener([this, element] { GetScene().DestroyImmediate(element); });
    Tap(50, 50);
    EXPECT_EQ(GetScene().Find("Doomed"), nullptr);
    // Nothing is left at this point, so the second tap must pass without touching the destroyed
    // element.
    Tap(50, 50);
    EXPECT_FALSE(mRouter->IsPointerOverUi());
}

namespace {

// Keeps the click count that came with each click, so a run of taps can be compared as a list.
class ClickCounts : public Behaviour, public PointerClickReceiver
{
public:
    std::vector<int> counts;
    void OnPointerClick(PointerData& data) override { counts.push_back(data.clickCount); }
};

}  // namespace

// Presses close in time and place on one element count up; anything else starts again at 1.
TEST_F(UiEventRouterTest, PressesCloseInTimeAndPlaceCountUp)
{
    auto* wide = Element("Wide", nullptr, 0, 0, 400, 100)->AddComponent<ClickCounts>();
    auto* other = Element("Other", nullptr, 0, 200, 100, 100)->AddComponent<ClickCounts>();
    struct Press
    {
        Vector2 at;
        double pauseBefore;  // seconds of clock time before the press
    };
    struct Case
    {
        const char* name;
        std::vector<Press> taps;
        std::vector<int> wide;
        std::vector<int> other;
    };
    // Two pixels apart still counts up, while 250 pixels or half a second more starts over. In the
    // last case the tap on the other element breaks the run, so the third tap, back at the first
    // place, is a 1 and not a 2.
    const Case cases[] = {
        {"a double click", {{{50, 50}, 0}, {{52, 50}, 0}}, {1, 2}, {}},
        {"a triple click", {{{50, 50}, 0}, {{50, 50}, 0}, {{50, 52}, 0}}, {1, 2, 3}, {}},
        {"too slow", {{{50, 50}, 0}, {{50, 50}, 0.5}}, {1, 1}, {}},
        {"too far apart on one element", {{{50, 50}, 0}, {{300, 50}, 0}}, {1, 1}, {}},
        {"on another element", {{{50, 50}, 0}, {{50, 250}, 0}, {{50, 50}, 0}}, {1, 1}, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wide->counts.clear();
        other->counts.clear();
        RunSeconds(1.0);  // nothing left over from the case before
        for (const Press& tap : c.taps)
        {
            RunSeconds(tap.pauseBefore);
            Tap(tap.at.x, tap.at.y);
        }
        EXPECT_EQ(wide->counts, c.wide);
        EXPECT_EQ(other->counts, c.other);
    }
}
