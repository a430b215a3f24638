/*
 * Receives interface events for one object, passes drag and scroll events to an ancestor first,
 * and then runs its own callback lists. OnEnable collects the ancestors' receivers once, and
 * CheckForParent searches that list. OnBeginDrag sets a flag when an ancestor takes the drag, and
 * the click, press and enter handlers stay silent until OnEndDrag clears it.
 */
#include "module/ui/EventListener.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Quorvane::Module::EventRelative {

using Engine::PointerData;

EventListener* EventListener::AddEventListener(Engine::SceneObject& go)
{
    if (auto* existing = go.GetComponent<EventListener>())
    {
        return existing;
    }
    return go.AddComponent<EventListener>();
}

void EventListener::AddOnPointClickEvent(Engine::SceneObject& root, std::function<void()> callback)
{
    EventListener* listener = AddEventListener(root);
    // Clearing first keeps repeated calls from piling up actions; it also drops click callbacks
    // added elsewhere.
    listener->onPointerClickEvent.RemoveAllListeners();
    listener->onPointerClickEvent.AddListener([callback = std::move(callback)](PointerData&) {
        if (callback)
        {
            callback();
        }
    });
}

void EventListener::OnEnable()
{
    if (mParentListBuilt)
    {
        return;
    }
    mParentListBuilt = true;
    // The walk starts at the parent, so the object's own receivers, this listener included, are
    // not forwarding targets.
    for (Engine::Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent())
    {
        for (const auto& component : t->GetSceneObject().GetComponentList())
        {
            if (dynamic_cast<Engine::UiEventReceiver*>(component.get()) != nullptr)
            {
                mParentEventList.emplace_back(component.get());
            }
        }
    }
}

void EventListener::OnBeginDrag(PointerData& data)
{
    // The search result becomes the flag, so it stays false when no ancestor receives drag starts.
    // The element's own drag callbacks run either way.
    mIsParentScrollDrag = CheckForParent<Engine::BeginDragReceiver>(
        [&](Engine::BeginDragReceiver& parent) { parent.OnBeginDrag(data); });
    onBeginDragEvent.Invoke(data);
}

void EventListener::OnDrag(PointerData& data)
{
    // Each kind of event is searched for separately, so the receiver here need not be the one that
    // got the drag start.
    CheckForParent<Engine::DragReceiver>([&](Engine::DragReceiver& parent) { parent.OnDrag(data); });
    onDragEvent.Invoke(data);
}

void EventListener::OnEndDrag(PointerData& data)
{
    CheckForParent<Engine::EndDragReceiver>([&](Engine::EndDragReceiver& parent) { parent.OnEndDrag(data); });
    // The drag is over whoever had it, so the next gesture's press, click and enter count again.
    mIsParentScrollDrag = false;
    onEndDragEvent.Invoke(data);
}

void EventListener::OnInitializePotentialDrag(PointerData& data)
{
    CheckForParent<Engine::PotentialDragReceiver>(
        [&](Engine::PotentialDragReceiver& parent) { parent.OnInitializePotentialDrag(data); });
    onInitializePotentialDragEvent.Invoke(data);
}

void EventListener::OnScroll(PointerData& data)
{
    // Scrolling leaves the flag alone, so clicks still count afterwards.
    CheckForParent<Engine::ScrollReceiver>([&](Engine::ScrollReceiver& parent) { parent.OnScroll(data); });
    onScrollEvent.Invoke(data);
}

void EventListener::OnPointerClick(PointerData& data)
{
    // A click arriving between the drag's start and end is dropped if an ancestor has the drag, so
    // swiping a list does not also tap an item.
    if (!mIsParentScrollDrag)
    {
        onPointerClickEvent.Invoke(data);
    }
}

void EventListener::OnPointerDown(PointerData& data)
{
    if (!mIsParentScrollDrag)
    {
        onPointerDownEvent.Invoke(data);
    }
}

void EventListener::OnPointerEnter(PointerData& data)
{
    if (!mIsParentScrollDrag)
    {
        onPointerEnterEvent.Invoke(data);
    }
}

}  // namespace Quorvane::Module::EventRelative
