/*
 * Declares the contracts through which components hear pointer, drag, selection and navigation
 * events. The router sends some kinds to the nearest ancestor that receives them and others
 * straight to the object it remembers as pressed, dragged or selected. Implementing an interface
 * therefore also decides which object an event stops at.
 */
#pragma once
// The notifications an interface element can receive from the event router, one small interface
// each, and a catch-all component that receives every one of them. A component takes part by
// deriving from the interfaces it wants; the router finds them with a cast.

#include "engine/scene/Behaviour.h"
#include "engine/ui/UiEventData.h"

namespace Quorvane::Engine {

// Common base, so "every event receiver on an object" is one query.
class UiEventReceiver
{
public:
    virtual ~UiEventReceiver() = default;
};

// The base is virtual so that a component with several receiver interfaces holds one
// UiEventReceiver; with several copies, a cast to it would be ambiguous and fail.
class PointerEnterReceiver : public virtual UiEventReceiver
{
public:
    virtual void OnPointerEnter(PointerData& data) = 0;
};
class PointerExitReceiver : public virtual UiEventReceiver
{
public:
    // Exits go out before the enters of the same move, when pointerEnter already names the new
    // target.
    virtual void OnPointerExit(PointerData& data) = 0;
};
class PointerDownReceiver : public virtual UiEventReceiver
{
public:
    // The nearest object that receives this becomes the pressed one, even if a click receiver sits
    // further up.
    virtual void OnPointerDown(PointerData& data) = 0;
};
class PointerUpReceiver : public virtual UiEventReceiver
{
public:
    // Goes to the pressed object wherever the pointer is by then, and before any click.
    virtual void OnPointerUp(PointerData& data) = 0;
};
class PointerClickReceiver : public virtual UiEventReceiver
{
public:
    virtual void OnPointerClick(PointerData& data) = 0;
};
class PotentialDragReceiver : public virtual UiEventReceiver
{
public:
    // Sent at the press, before it is known whether the pointer will move far enough to drag.
    virtual void OnInitializePotentialDrag(PointerData& data) = 0;
};
class BeginDragReceiver : public virtual UiEventReceiver
{
public:
    // The drag target is looked up by DragReceiver alone, so this and OnEndDrag reach only objects
    // that have that interface too.
    virtual void OnBeginDrag(PointerData& data) = 0;
};
class DragReceiver : public virtual UiEventReceiver
{
public:
    // Skipped in frames where the pointer did not move.
    virtual void OnDrag(PointerData& data) = 0;
};
class EndDragReceiver : public virtual UiEventReceiver
{
public:
    virtual void OnEndDrag(PointerData& data) = 0;
};
class DropReceiver : public virtual UiEventReceiver
{
public:
    // Arrives before OnEndDrag, while pointerDrag still names the dragged object.
    virtual void OnDrop(PointerData& data) = 0;
};
class ScrollReceiver : public virtual UiEventReceiver
{
public:
    virtual void OnScroll(PointerData& data) = 0;
};
class UpdateSelectedReceiver : public virtual UiEventReceiver
{
public:
    virtual void OnUpdateSelected(SelectionData& data) = 0;
};
class SelectReceiver : public virtual UiEventReceiver
{
public:
    // Having this interface makes an object selectable by a press.
    virtual void OnSelect(SelectionData& data) = 0;
};
class DeselectReceiver : public virtual UiEventReceiver
{
public:
    // The old object is still the selected one during this call.
    virtual void OnDeselect(SelectionData& data) = 0;
};
class MoveReceiver : public virtual UiEventReceiver
{
public:
    // Sent to the selected object only; it does not climb to ancestors.
    virtual void OnMove(MoveData& data) = 0;
};
class SubmitReceiver : public virtual UiEventReceiver
{
public:
    virtual void OnSubmit(SelectionData& data) = 0;
};
class CancelReceiver : public virtual UiEventReceiver
{
public:
    virtual void OnCancel(SelectionData& data) = 0;
};

// Receives all seventeen notifications; each does nothing until a derived class says otherwise.
class UiEventCatchAll : public Behaviour,
                        public PointerEnterReceiver,
                        public PointerExitReceiver,
                        public PointerDownReceiver,
                        public PointerUpReceiver,
                        public PointerClickReceiver,
                        public PotentialDragReceiver,
                        public BeginDragReceiver,
                        public DragReceiver,
                        public EndDragReceiver,
                        public DropReceiver,
                        public ScrollReceiver,
                        public UpdateSelectedReceiver,
                        public SelectReceiver,
                        public DeselectReceiver,
                        public MoveReceiver,
                        public SubmitReceiver,
                        public CancelReceiver
{
public:
    // Even an empty body counts as a receiver, so a live catch-all on a child stops presses,
    // clicks, scrolls and drops from reaching its ancestors.
    void OnPointerEnter(PointerData&) override {}
    void OnPointerExit(PointerData&) override {}
    void OnPointerDown(PointerData&) override {}
    void OnPointerUp(PointerData&) override {}
    void OnPointerClick(PointerData&) override {}
    void OnInitializePotentialDrag(PointerData&) override {}
    void OnBeginDrag(PointerData&) override {}
    void OnDrag(PointerData&) override {}
    void OnEndDrag(PointerData&) override {}
    void OnDrop(PointerData&) override {}
    void OnScroll(PointerData&) override {}
    void OnUpdateSelected(SelectionData&) override {}
    void OnSelect(SelectionData&) override {}
    void OnDeselect(SelectionData&) override {}
    void OnMove(MoveData&) override {}
    void OnSubmit(SelectionData&) override {}
    void OnCancel(SelectionData&) override {}
};

}  // namespace Quorvane::Engine
