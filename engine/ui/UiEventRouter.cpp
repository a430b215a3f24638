/*
 * Turns each frame's touches or mouse state into notifications for scene objects. Process gathers
 * samples, and ProcessSample casts each one and passes it to hover, press, drag, scroll and
 * release in a fixed order. What a gesture needs to remember between frames stays in the pointer's
 * entry in mPointers. Every notification ends in Send, either directly or after a climb to the
 * nearest ancestor that receives it. Targets are held as Refs because a handler may destroy
 * objects halfway through.
 */
#include "engine/ui/UiEventRouter.h"

#include <algorithm>

#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UiEventReceivers.h"
#include "engine/ui/UiRaycaster.h"

namespace Quorvane::Engine {

namespace {

// Seconds within which a second press on the same element counts as a double click.
constexpr double kMultiClickSeconds = 0.3;

// A Behaviour must be enabled as well as active; other components only need their object to be
// active in the hierarchy.
bool IsLive(Component* component)
{
    if (auto* behaviour = dynamic_cast<Behaviour*>(component))
    {
        return behaviour->IsActiveAndEnabled();
    }
    return component->GetSceneObject().IsActiveInHierarchy();
}

// Collects the receivers up front, so handlers that add or remove components do not disturb the
// walk in Send. A null object gives an empty list, which lets callers pass an absent selection or
// hit straight in.
template <typename Receiver>
std::vector<Ref<Component>> ReceiversOn(SceneObject* object)
{
    std::vector<Ref<Component>> found;
    if (object == nullptr)
    {
        return found;
    }
    for (const auto& component : object->GetComponentList())
    {
        if (!component->IsPendingDestroy() && dynamic_cast<Receiver*>(component.get()) != nullptr &&
            IsLive(component.get()))
        {
            found.emplace_back(component.get());
        }
    }
    return found;
}

// Sends to every receiver of the kind that is live when the notification starts; false when the
// object has none. One receiver may hide the object (the others still hear this notification) or
// destroy another, so each is checked for existence again before its call.
template <typename Receiver, typename Data>
bool Send(SceneObject* object, Data& data, void (Receiver::*method)(Data&))
{
    std::vector<Ref<Component>> receivers = ReceiversOn<Receiver>(object);
    for (const Ref<Component>& receiver : receivers)
    {
        if (Component* component = receiver.Get(); component != nullptr && !component->IsPendingDestroy())
        {
            Scene::Guard("UiEventRouter", [&] { (dynamic_cast<Receiver*>(component)->*method)(data); });
        }
    }
    // Judged by the list taken at the start, so it is true even if a receiver was destroyed before
    // its turn.
    return !receivers.empty();
}

// The object itself or its nearest ancestor with a live receiver of the kind.
template <typename Receiver>
SceneObject* FindReceiverObject(SceneObject* object)
{
    for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->GetParent())
    {
        // A disabled receiver does not count, so the search passes it and goes on to the parent.
        if (!ReceiversOn<Receiver>(&t->GetSceneObject()).empty())
        {
            return &t->GetSceneObject();
        }
    }
    return nullptr;
}

// Sends up the hierarchy to the first object that receives the kind; returns that object.
template <typename Receiver, typename Data>
SceneObject* SendUp(SceneObject* object, Data& data, void (Receiver::*method)(Data&))
{
    SceneObject* target = FindReceiverObject<Receiver>(object);
    if (target != nullptr)
    {
        Send<Receiver>(target, data, method);
    }
    return target;
}

// Leaf first, root last; empty for null, which is how UpdateHover exits everything when the
// pointer leaves the interface.
std::vector<SceneObject*> ChainOf(SceneObject* object)
{
    std::vector<SceneObject*> chain;
    for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->GetParent())
    {
        chain.push_back(&t->GetSceneObject());
    }
    return chain;
}

}  // namespace

// Defined here because the data header only forward-declares the router.
SceneObject* SelectionData::GetSelected() const
{
    return mRouter != nullptr ? mRouter->GetSelected() : nullptr;
}

UiEventRouter::UiEventRouter() = default;
UiEventRouter::~UiEventRouter() = default;

UiEventRouter* UiEventRouter::Current()
{
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->GetUiRouter().Get() : nullptr;
}

void UiEventRouter::OnEnable()
{
    Runtime* runtime = Runtime::Current();
    // The first router enabled keeps the slot; one enabled while it is taken leaves it alone.
    if (runtime != nullptr && !runtime->GetUiRouter())
    {
        runtime->GetUiRouter() = this;
    }
}

void UiEventRouter::OnDisable()
{
    Runtime* runtime = Runtime::Current();
    // Clears the slot only if it is this router's own, so disabling a spare one does not unseat
    // the current one.
    if (runtime != nullptr && runtime->GetUiRouter() == this)
    {
        runtime->GetUiRouter().Reset();
    }
}

bool UiEventRouter::IsPointerOverUi(int pointerId) const
{
    auto found = mOverUi.find(pointerId);
    return found != mOverUi.end() && found->second;
}

bool UiEventRouter::IsPointerOverUi() const
{
    return std::any_of(mOverUi.begin(), mOverUi.end(), [](const auto& entry) { return entry.second; });
}

const PointerData* UiEventRouter::GetPointerData(int pointerId) const
{
    // The pointer leads into mPointers; a touch's entry is erased when its finger lifts, so it
    // should not be kept across frames.
    auto found = mPointers.find(pointerId);
    return found != mPointers.end() ? &found->second : nullptr;
}

void UiEventRouter::SetSelected(SceneObject* object)
{
    // Selecting the same object again sends nothing.
    if (mSelected == object)
    {
        return;
    }
    SelectionData data(this);
    if (SceneObject* old = mSelected.Get())
    {
        Send<DeselectReceiver>(old, data, &DeselectReceiver::OnDeselect);
    }
    // Changed between the two sends: GetSelected gives the old object during OnDeselect and the
    // new one during OnSelect.
    mSelected = object;
    if (object != nullptr)
    {
        // Both sends share one data object, so a Use() by the deselected object must not carry
        // over.
        data.Reset();
        Send<SelectReceiver>(object, data, &SelectReceiver::OnSelect);
    }
}

void UiEventRouter::SendMove(Vector2 moveVector)
{
    MoveData data(this);
    data.moveVector = moveVector;
    // Compares the squared length, so anything shorter than about 0.000001 counts as no direction;
    // the move is still sent, as None.
    if (moveVector.SqrMagnitude() < 1e-12f)
    {
        data.moveDirection = MoveDirection::None;
    }
    else if (std::abs(moveVector.x) > std::abs(moveVector.y))
    {
        data.moveDirection = moveVector.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    }
    else
    {
        // Ties go to the vertical axis: (0.5, 0.5) is Up, while (-0.7, 0.2) is Left.
        data.moveDirection = moveVector.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
    }
    Send<MoveReceiver>(mSelected.Get(), data, &MoveReceiver::OnMove);
}

void UiEventRouter::SendSubmit()
{
    SelectionData data(this);
    Send<SubmitReceiver>(mSelected.Get(), data, &SubmitReceiver::OnSubmit);
}

void UiEventRouter::SendCancel()
{
    SelectionData data(this);
    Send<CancelReceiver>(mSelected.Get(), data, &CancelReceiver::OnCancel);
}

std::vector<UiEventRouter::Sample> UiEventRouter::GatherSamples()
{
    std::vector<Sample> samples;
    for (int i = 0; i < Input::GetTouchCount(); ++i)
    {
        Touch touch = Input::GetTouch(i);
        // A cancelled touch takes the same release path as one that ended, so its press and drag
        // are closed too.
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        samples.push_back({touch.fingerId, touch.position, touch.deltaPosition,
                           touch.phase == TouchPhase::Began, released, !released, true});
    }
    // Any touch in the frame shuts the mouse out.
    if (!samples.empty())
    {
        return samples;
    }
    // The mouse takes part once it has reported anything; a headless run without a mouse costs nothing.
    Vector2 mouse = Input::GetMousePosition();
    if (!Input::IsMousePresent())
    {
        return samples;
    }
    // The first mouse sample has no predecessor, so its delta is zero rather than a jump from the
    // origin.
    Vector2 delta = mMouseKnown ? mouse - mLastMouse : Vector2::Zero();
    mMouseKnown = true;
    mLastMouse = mouse;
    // Held is masked by the button-up, so a release frame does not drag. A press and release
    // within one frame sets both flags, and ProcessSample then runs Press followed by Release.
    samples.push_back({PointerData::MousePointerId, mouse, delta, Input::GetMouseButtonDown(0),
                       Input::GetMouseButtonUp(0), Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0),
                       false});
    return samples;
}

void UiEventRouter::Process()
{
    // Rebuilt each time, so IsPointerOverUi answers only for pointers sampled in the latest
    // Process.
    mOverUi.clear();
    std::vector<Sample> samples = GatherSamples();
    for (const Sample& sample : samples)
    {
        ProcessSample(sample);
    }
    // Touch pointers whose finger is gone without an end (a lost sample) are ended now.
    for (auto it = mPointers.begin(); it != mPointers.end();)
    {
        bool seen = std::any_of(samples.begin(), samples.end(),
                                [&](const Sample& s) { return s.pointerId == it->first; });
        // The mouse entry is kept because it goes unsampled whenever touches are present.
        if (!seen && it->first != PointerData::MousePointerId)
        {
            // No new cast is made: Release works with the hitObject of the finger's last sample.
            // The entry is erased only after both calls are done with it.
            Release(it->second);
            UpdateHover(it->second, nullptr);
            it = mPointers.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // Runs after the pointers, so an object selected by a press in this frame gets its update in
    // the same frame.
    if (SceneObject* selected = mSelected.Get())
    {
        SelectionData data(this);
        Send<UpdateSelectedReceiver>(selected, data, &UpdateSelectedReceiver::OnUpdateSelected);
    }
    if (Input::GetKeyDown(KeyCode::Escape))
    {
        SendCancel();
    }
}

void UiEventRouter::ProcessSample(const Sample& sample)
{
    // An existing entry is kept, which carries press, drag and hover state from frame to frame; a
    // new one starts with this router.
    auto [entry, created] = mPointers.try_emplace(sample.pointerId, this);
    PointerData& data = entry->second;
    // Clears the used mark left by the previous sample's receivers.
    data.Reset();
    data.pointerId = sample.pointerId;
    data.delta = sample.delta;
    data.position = sample.position;
    SceneObject* hit = UiRaycaster::CastTop(GetSceneObject().GetScene(), sample.position);
    data.hitObject = hit;
    mOverUi[sample.pointerId] = hit != nullptr;

    if (sample.pressed)
    {
        // A touch enters what it lands on before it presses it.
        UpdateHover(data, hit);
        Press(data);
    }
    else if (sample.down || sample.released || !sample.touch)
    {
        UpdateHover(data, hit);
        // The pressing frame takes the other branch, so a drag begins at the next sample at the
        // earliest.
        if (sample.down)
        {
            Drag(data);
        }
    }
    // The data outlives the frame, so an old wheel movement must be cleared.
    data.scrollDelta = Vector2::Zero();
    if (!sample.touch && Input::GetScrollDelta() != 0.0f)
    {
        data.scrollDelta = {0.0f, Input::GetScrollDelta()};
        SendUp<ScrollReceiver>(hit, data, &ScrollReceiver::OnScroll);
    }
    // Comes last, once hitObject and the hover match the final position. A touch's entry is erased
    // here, after which data is no longer valid; the mouse keeps its entry and its hover.
    if (sample.released)
    {
        Release(data);
        if (sample.touch)
        {
            // A lifted finger hovers over nothing.
            UpdateHover(data, nullptr);
            mPointers.erase(sample.pointerId);
        }
    }
}

void UiEventRouter::Press(PointerData& data)
{
    data.eligibleForClick = true;
    data.dragging = false;
    data.pressPosition = data.position;
    data.pressHitObject = data.hitObject;
    SceneObject* hit = data.hitObject.Get();

    // Selection changes before OnPointerDown is sent. Pressing empty space, or something with no
    // selectable ancestor, passes null and clears the selection.
    SetSelected(FindReceiverObject<SelectReceiver>(hit));

    SceneObject* pressed = SendUp<PointerDownReceiver>(hit, data, &PointerDownReceiver::OnPointerDown);
    // Nobody took the press, so the nearest click receiver is remembered instead; without this, an
    // element that only handles clicks would never match in Release.
    if (pressed == nullptr)
    {
        pressed = FindReceiverObject<PointerClickReceiver>(hit);
    }
    double now = Time::Now();
    if (pressed != nullptr && data.pointerPress == pressed && now - data.clickTime < kMultiClickSeconds)
    {
        ++data.clickCount;
    }
    else
    {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;

    // Looked up separately from the press, so a button inside a draggable list can be pressed
    // while the list is the drag candidate.
    data.pointerDrag = FindReceiverObject<DragReceiver>(hit);
    if (SceneObject* drag = data.pointerDrag.Get())
    {
        Send<PotentialDragReceiver>(drag, data, &PotentialDragReceiver::OnInitializePotentialDrag);
    }
}

void UiEventRouter::Drag(PointerData& data)
{
    SceneObject* drag = data.pointerDrag.Get();
    if (drag == nullptr)
    {
        return;
    }
    if (!data.dragging)
    {
        float threshold = static_cast<float>(mDragThreshold);
        // Squares avoid a root. With a threshold of 10, an offset of (6, 8) gives 100 and begins
        // the drag, while (6, 7) gives 85 and waits.
        if ((data.position - data.pressPosition).SqrMagnitude() < threshold * threshold)
        {
            return;
        }
        Send<BeginDragReceiver>(drag, data, &BeginDragReceiver::OnBeginDrag);
        data.dragging = true;
    }
    // A drag taken by another element than the pressed one ends that press without a click.
    if (data.pointerPress && !(data.pointerPress == data.pointerDrag))
    {
        // Happens once per gesture, since the reset below empties pointerPress and Release then
        // sends no second up. An element that is both pressed and dragged skips this and can still
        // be clicked.
        Send<PointerUpReceiver>(data.pointerPress.Get(), data, &PointerUpReceiver::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress.Reset();
    }
    // Tested again because the handlers above may have destroyed the drag target. Holding still
    // sends nothing.
    if (data.pointerDrag && data.delta.SqrMagnitude() > 0.0f)
    {
        Send<DragReceiver>(data.pointerDrag.Get(), data, &DragReceiver::OnDrag);
    }
}

// Ends a gesture in the order up, then click or drop, then end of drag. The state is cleared
// around those sends because the mouse's data is used again for its next gesture.
void UiEventRouter::Release(PointerData& data)
{
    SceneObject* hit = data.hitObject.Get();
    if (SceneObject* pressed = data.pointerPress.Get())
    {
        Send<PointerUpReceiver>(pressed, data, &PointerUpReceiver::OnPointerUp);
    }
    SceneObject* clickTarget = FindReceiverObject<PointerClickReceiver>(hit);
    // The nearest click receiver under the pointer must be the pressed object itself. If a child
    // took OnPointerDown and only its parent handles clicks, the two differ and no click is sent.
    if (data.pointerPress && data.pointerPress == clickTarget && data.eligibleForClick)
    {
        Send<PointerClickReceiver>(clickTarget, data, &PointerClickReceiver::OnPointerClick);
    }
    else if (data.pointerDrag && data.dragging)
    {
        // Reached only when there was no click, so one release never gives both a click and a
        // drop.
        SendUp<DropReceiver>(hit, data, &DropReceiver::OnDrop);
    }
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    // A press that never passed the threshold gets no OnEndDrag, as it had no OnBeginDrag.
    if (data.pointerDrag && data.dragging)
    {
        Send<EndDragReceiver>(data.pointerDrag.Get(), data, &EndDragReceiver::OnEndDrag);
    }
    data.dragging = false;
    data.pointerDrag.Reset();
}

// Only the parts of the two ancestor chains that differ are notified. Moving from A to B inside
// the same panel exits A and enters B, and the panel hears nothing.
void UiEventRouter::UpdateHover(PointerData& data, SceneObject* target)
{
    if (data.pointerEnter == target)
    {
        return;
    }
    std::vector<SceneObject*> oldChain = ChainOf(data.pointerEnter.Get());
    std::vector<SceneObject*> newChain = ChainOf(target);
    auto inChain = [](const std::vector<SceneObject*>& chain, SceneObject* object) {
        return std::find(chain.begin(), chain.end(), object) != chain.end();
    };
    // Exits leaf first up to the common ancestor, then enters leaf first likewise.
    std::vector<Ref<SceneObject>> exits;
    for (SceneObject* object : oldChain)
    {
        // From the first shared object upwards both chains are the same, so the walk can stop
        // here.
        if (inChain(newChain, object))
        {
            break;
        }
        exits.emplace_back(object);
    }
    std::vector<Ref<SceneObject>> enters;
    for (SceneObject* object : newChain)
    {
        if (inChain(oldChain, object))
        {
            break;
        }
        enters.emplace_back(object);
    }
    // Set before the sends, so handlers already see the new target in the data.
    data.pointerEnter = target;
    for (const Ref<SceneObject>& object : exits)
    {
        // An object destroyed by an earlier handler gives null here, and Send then does nothing.
        Send<PointerExitReceiver>(object.Get(), data, &PointerExitReceiver::OnPointerExit);
    }
    for (const Ref<SceneObject>& object : enters)
    {
        Send<PointerEnterReceiver>(object.Get(), data, &PointerEnterReceiver::OnPointerEnter);
    }
}

}  // namespace Quorvane::Engine
