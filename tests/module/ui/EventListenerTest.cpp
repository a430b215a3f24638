/*
 * Checks a listener component that calls its own callbacks for pointer events and also passes
 * drags on to an ancestor that handles them. The tests feed touches at screen positions and read
 * one journal shared by the element and its ancestors, so the order between them is checked too.
 * While an ancestor has the drag, the listener holds back some of its own events. Take empties the
 * journal, so each expectation covers only the steps since the one before.
 */
#include "module/ui/EventListener.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

using namespace Quorvane::Engine;
using Quorvane::Module::EventRelative::EventListener;
using Quorvane::Testing::DragOnlyReceiver;
using Quorvane::Testing::Journal;

namespace {

class EventListenerTest : public Quorvane::Testing::UiSceneFixture
{
protected:
    // A listener whose callbacks write into the journal, and remember the data objects they saw.
    EventListener* Listen(SceneObject* object)
    {
        auto* listener = EventListener::AddEventListener(*object);
        std::string name = object->GetName();
        // Builds one callback per event kind. The name is copied in because the callbacks outlive
        // this call; the event text can stay a pointer because it is a string literal.
        auto note = [this, name](const char* what) {
            return [this, name, what](PointerData& data) {
                mJournal->push_back(name + ":" + what);
                // The addresses are only compared later, never read through.
                seen.push_back(&data);
            };
        };
        listener->onPointerDown().AddListener(note("down"));
        listener->onPointerUp().AddListener(note("up"));
        listener->onPointerClick().AddListener(note("click"));
        listener->onPointerEnter().AddListener(note("enter"));
        listener->onPointerExit().AddListener(note("exit"));
        listener->onBeginDrag().AddListener(note("beginDrag"));
        listener->onDrag().AddListener(note("drag"));
        listener->onEndDrag().AddListener(note("endDrag"));
        return listener;
    }
    Journal Take()
    {
        Journal taken = *mJournal;
        mJournal->clear();
        return taken;
    }
    std::vector<PointerData*> seen;
};

}  // namespace

TEST_F(EventListenerTest, ADragOnACellScrollsTheListAndTheCellWithholdsItsPressAndClick)
{
    // Cell lies inside List and both start at the same corner, so a touch at (50, 50) is within
    // both, and the cell is the one pressed.
    SceneObject* list = Element("List", nullptr, 0, 0, 500, 500);
    list->AddComponent<DragOnlyReceiver>(mJournal);
    SceneObject* cell = Element("Cell", list, 0, 0, 100, 100);
    EventListener* listener = Listen(cell);

    Touch(50, 50, TouchPhase::Began);
    EXPECT_EQ(Take(), (Journal{"Cell:enter", "Cell:down"}));
    Touch(50, 80, TouchPhase::Moved, {0, 30});
    // For each drag event the ancestor is told before the cell's own callback runs.
    EXPECT_EQ(Take(), (Journal{"List:BeginDrag", "Cell:beginDrag", "List:Drag", "Cell:drag"}));
    EXPECT_TRUE(listener->IsParentScrollDrag());
    // Moving out and back in while the list has the drag: the enter is withheld, the exit is not.
    Touch(700, 80, TouchPhase::Moved, {650, 0});
    Touch(50, 80, TouchPhase::Moved, {-650, 0});
    EXPECT_EQ(Take(), (Journal{"Cell:exit", "List:Drag", "Cell:drag", "List:Drag", "Cell:drag"}));
    Touch(50, 80, TouchPhase::Ended);
    // The release still runs; the click at the end of the drag is withheld.
    EXPECT_EQ(Take(), (Journal{"Cell:up", "List:EndDrag", "Cell:endDrag", "Cell:exit"}));
    // The flag falls with the end of the drag; left set, it would hold back the click of the tap
    // below.
    EXPECT_FALSE(listener->IsParentScrollDrag());

    // The list saw the very data objects the cell's own callbacks got.
    for (PointerData* data : seen)
    {
        // The front entry is from the first press, so a single data object served the whole
        // gesture, not just one event.
        EXPECT_EQ(data, seen.front());
    }

    // A tap that does not drag reaches the click callbacks.
    Tap(50, 50);
    EXPECT_EQ(Take(), (Journal{"Cell:enter", "Cell:down", "Cell:up", "Cell:click", "Cell:exit"}));
}

TEST_F(EventListenerTest, WithoutADraggingAncestorNothingIsForwardedAndTheFlagStaysClear)
{
    SceneObject* panel = Element("Panel", nullptr, 0, 0, 500, 500);
    SceneObject* item = Element("Item", panel, 0, 0, 100, 100);
    EventListener* listener = Listen(item);
    Touch(50, 50, TouchPhase::Began);
    Touch(50, 90, TouchPhase::Moved, {0, 40});
    EXPECT_FALSE(listener->IsParentScrollDrag());
    Touch(50, 90, TouchPhase::Ended);
    // Panel handles no drags, so this 40-unit drag still ends in a click. What withholds a click
    // is the parent-drag flag, not the distance moved.
    EXPECT_EQ(Take(), (Journal{"Item:enter", "Item:down", "Item:beginDrag", "Item:drag", "Item:up",
                               "Item:click", "Item:endDrag", "Item:exit"}));
    // The next gesture's press counts again.
    Touch(50, 50, TouchPhase::Began);
    EXPECT_EQ(Take(), (Journal{"Item:enter", "Item:down"}));
}

TEST_F(EventListenerTest, OnlyTheNearerOfTwoDraggingAncestorsReceivesTheForwardedDrag)
{
    SceneObject* outer = Element("Outer", nullptr, 0, 0, 800, 800);
    outer->AddComponent<DragOnlyReceiver>(mJournal);
    SceneObject* inner = Element("Inner", outer, 0, 0, 500, 500);
    inner->AddComponent<DragOnlyReceiver>(mJournal);
    SceneObject* cell = Element("Cell", inner, 0, 0, 100, 100);
    // No callbacks are attached to the cell, so the journal holds nothing but what was forwarded.
    EventListener::AddEventListener(*cell);
    Touch(50, 50, TouchPhase::Began);
    Touch(50, 90, TouchPhase::Moved, {0, 40});
    Touch(50, 90, TouchPhase::Ended);
    // Outer handles drags as well, but forwarding stops at the first handler found going up.
    // Passing the drag to both would move two nested lists at once.
    EXPECT_EQ(Take(), (Journal{"Inner:BeginDrag", "Inner:Drag", "Inner:EndDrag"}));
}

TEST_F(EventListenerTest, TheTapActionIsReplacedAndAddingAListenerTwiceKeepsOne)
{
    SceneObject* button = Element("Button", nullptr, 0, 0, 100, 100);
    EventListener* first = EventListener::AddEventListener(*button);
    // A second call finds the component added by the first and returns it, so callbacks from
    // separate callers end up on one listener.
    EXPECT_EQ(EventListener::AddEventListener(*button), first);
    EXPECT_EQ(button->GetComponents<EventListener>().size(), 1u);

    std::vector<std::string> taps;
    EventListener::AddOnPointClickEvent(*button, [&] { taps.push_back("first"); });
    EventListener::AddOnPointClickEvent(*button, [&] { taps.push_back("second"); });
    // A null action is accepted. This element spans x from 200 to 300, so the tap at 250 lands on
    // it and must add nothing to the list.
    EventListener::AddOnPointClickEvent(*Element("Empty", nullptr, 200, 0, 100, 100), nullptr);
    Tap(50, 50);
    Tap(250, 50);
    EXPECT_EQ(taps, (std::vector<std::string>{"second"}));
}
