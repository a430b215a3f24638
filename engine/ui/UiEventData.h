#pragma once
// What the interface event router hands to receivers: the basic data of a selection, submit or
// cancel; the axis data of a move; the pointer data of a touch or the mouse. A pointer's data
// object lives in the router for the whole gesture, so every receiver of one gesture sees the
// same object.

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Engine {

class UiEventRouter;

class SelectionData
{
public:
    explicit SelectionData(UiEventRouter* router = nullptr) : mRouter(router) {}
    virtual ~SelectionData() = default;

    UiEventRouter* GetRouter() const { return mRouter; }
    SceneObject* GetSelected() const;
    // A receiver marks the event as handled; the router does not look at it.
    bool IsUsed() const { return mUsed; }
    void Use() { mUsed = true; }
    void Reset() { mUsed = false; }

private:
    UiEventRouter* mRouter;
    bool mUsed = false;
};

enum class MoveDirection
{
    Left,
    Up,
    Right,
    Down,
    None,
};

class MoveData : public SelectionData
{
public:
    using SelectionData::SelectionData;
    Vector2 moveVector;
    MoveDirection moveDirection = MoveDirection::None;
};

class PointerData : public SelectionData
{
public:
    using SelectionData::SelectionData;

    // The mouse is pointer -1; touches use their finger id.
    static constexpr int MousePointerId = -1;

    int pointerId = MousePointerId;
    Vector2 position;
    // Movement since the pointer's previous sample.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    // 1 for a single press, 2 for the second of a double click (close in time and place), ...
    int clickCount = 0;
    double clickTime = 0.0;  // clock time of the press
    bool eligibleForClick = false;
    bool dragging = false;

    // The topmost element under the pointer this frame, and the one it was pressed on.
    Ref<SceneObject> hitObject;
    Ref<SceneObject> pressHitObject;
    // The element that took the press, the element that takes the drag, the element entered last.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerDrag;
    Ref<SceneObject> pointerEnter;
};

}  // namespace Quorvane::Engine
