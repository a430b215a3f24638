/*
 * Sets up a 1000 x 1000 screen with one canvas and one router, and turns short calls into input.
 * Each touch or mouse call feeds a single input frame and then runs one frame, so the
 * notifications it causes are in the journal when the call returns. The fixture, its receivers and
 * a test's own listeners all write to the same journal, which is what lets a test check the order
 * of events across several elements.
 */
#pragma once
// A small interface for the router and raycaster tests: a canvas with a router, elements with
// images at given rectangles, and a receiver that writes every notification into one journal.

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiEventReceivers.h"
#include "engine/ui/UiEventRouter.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Testing {

using Journal = std::vector<std::string>;

// Writes each notification as the element's name, a colon and the event, such as "Item:Down".
// Updates of the selection are the exception.
class JournalReceiver : public Engine::UiEventCatchAll
{
public:
    explicit JournalReceiver(std::shared_ptr<Journal> journal) : mJournal(std::move(journal)) {}
    void OnPointerEnter(Engine::PointerData&) override { Note("Enter"); }
    void OnPointerExit(Engine::PointerData&) override { Note("Exit"); }
    void OnPointerDown(Engine::PointerData&) override { Note("Down"); }
    void OnPointerUp(Engine::PointerData&) override { Note("Up"); }
    void OnPointerClick(Engine::PointerData&) override { Note("Click"); }
    void OnInitializePotentialDrag(Engine::PointerData&) override { Note("PotentialDrag"); }
    void OnBeginDrag(Engine::PointerData&) override { Note("BeginDrag"); }
    void OnDrag(Engine::PointerData&) override { Note("Drag"); }
    void OnEndDrag(Engine::PointerData&) override { Note("EndDrag"); }
    void OnDrop(Engine::PointerData&) override { Note("Drop"); }
    void OnScroll(Engine::PointerData&) override { Note("Scroll"); }
    // This comes every frame while the element is selected and would swamp the journal, so it is
    // only counted.
    void OnUpdateSelected(Engine::SelectionData&) override { ++updates; }
    void OnSelect(Engine::SelectionData&) override { Note("Select"); }
    void OnDeselect(Engine::SelectionData&) override { Note("Deselect"); }
    void OnMove(Engine::MoveData&) override { Note("Move"); }
    void OnSubmit(Engine::SelectionData&) override { Note("Submit"); }
    void OnCancel(Engine::SelectionData&) override { Note("Cancel"); }
    int updates = 0;

private:
    void Note(const std::string& what) { mJournal->push_back(GetSceneObject().GetName() + ":" + what); }
    std::shared_ptr<Journal> mJournal;
};

// Only drags, like a scrolling list.
class DragOnlyReceiver : public Engine::Behaviour,
                         public Engine::BeginDragReceiver,
                         public Engine::DragReceiver,
                         public Engine::EndDragReceiver
{
public:
    explicit DragOnlyReceiver(std::shared_ptr<Journal> journal) : mJournal(std::move(journal)) {}
    void OnBeginDrag(Engine::PointerData&) override
    {
        // Same form as the entries of JournalReceiver, so both kinds of receiver can be compared
        // in one list.
        mJournal->push_back(GetSceneObject().GetName() + ":BeginDrag");
    }
    void OnDrag(Engine::PointerData&) override { mJournal->push_back(GetSceneObject().GetName() + ":Drag"); }
    void OnEndDrag(Engine::PointerData&) override
    {
        mJournal->push_back(GetSceneObject().GetName() + ":EndDrag");
    }

private:
    std::shared_ptr<Journal> mJournal;
};

// Base for tests that need pointer input. Element places things on the canvas, and Touch, Tap and
// Mouse act on them in the same coordinates.
class UiSceneFixture : public PlayerFixture
{
protected:
    UiSceneFixture()
    {
        // The screen size is fixed before the canvas exists, and element positions and pointer
        // positions in the tests rely on it.
        Engine::Screen::SetSize(1000, 1000);
        mCanvas = GetScene().CreateObject("Canvas");
        mCanvas->AddComponent<Engine::Canvas>();
        mRouter = GetScene().CreateObject("Router")->AddComponent<Engine::UiEventRouter>();
    }

    // An element with an image whose rectangle is (x, y, w, h) in its parent (lower left anchors).
    Engine::SceneObject* Element(const std::string& name, Engine::SceneObject* parent, float x, float y,
                                 float w, float h)
    {
        // A null parent means the fixture's canvas.
        Engine::SceneObject* object = GetScene().CreateObject(name, parent != nullptr ? parent : mCanvas);
        auto* rect = object->AddComponent<Engine::RectLayout>();
        // With both anchors and the pivot in the lower left corner, the position is that corner
        // and the size delta is the full size. For example (10, 10, 20, 20) in a parent at (100,
        // 100) covers 110..130.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({x, y});
        rect->SetSizeDelta({w, h});
        // The image is what the raycaster hits; without it the element could not be pressed.
        object->AddComponent<Engine::Image>();
        return object;
    }

    void Touch(float x, float y, Engine::TouchPhase phase, Engine::Vector2 delta = {})
    {
        Engine::InputFrame frame;
        // Every touch has finger id 0, so successive calls form one gesture. The delta is passed
        // on as given and not worked out from the last position, so a caller that moves the finger
        // has to supply it.
        frame.touches.push_back({0, {x, y}, delta, phase});
        Engine::Input::Feed(frame);
        RunFrames(1);
    }
    // Takes two frames, one for the press and one for the release at the same point.
    void Tap(float x, float y)
    {
        Touch(x, y, Engine::TouchPhase::Began);
        Touch(x, y, Engine::TouchPhase::Ended);
    }
    // The flags describe this one frame only. A click therefore takes two calls, one with down and
    // one with up.
    void Mouse(float x, float y, bool down = false, bool held = false, bool up = false, float scroll = 0.0f)
    {
        Engine::InputFrame frame;
        frame.hasMousePosition = true;
        frame.mousePosition = {x, y};
        frame.mouseDown = down;
        frame.mouseHeld = held;
        frame.mouseUp = up;
        frame.scrollDelta = scroll;
        Engine::Input::Feed(frame);
        RunFrames(1);
    }

    // Shared ownership lets receivers and listeners keep the journal while the test reads it.
    std::shared_ptr<Journal> mJournal = std::make_shared<Journal>();
    Engine::SceneObject* mCanvas = nullptr;
    Engine::UiEventRouter* mRouter = nullptr;
};

}  // namespace Quorvane::Testing
