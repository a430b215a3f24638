#pragma once
// Per-object callback lists for every notification of the interface event router, so code can
// attach handlers at run time. An element inside another element that handles drags (a scrolling
// list) hands its drag notifications on to the nearest such ancestor first, and while that
// ancestor has the drag the element withholds its own press, click and enter callbacks.

#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/UiEventReceivers.h"

namespace Quorvane::Module::EventRelative {

// A list of callbacks taking one notification's data, run in the order they were added.
template <typename Data>
class CallbackList
{
public:
    using Callback = std::function<void(Data&)>;
    void AddListener(Callback callback) { mCallbacks.push_back(std::move(callback)); }
    void RemoveAllListeners() { mCallbacks.clear(); }
    std::size_t GetListenerCount() const { return mCallbacks.size(); }
    void Invoke(Data& data) const
    {
        std::vector<Callback> callbacks = mCallbacks;
        for (const Callback& callback : callbacks)
        {
            if (callback)
            {
                callback(data);
            }
        }
    }

private:
    std::vector<Callback> mCallbacks;
};

class EventListener : public Engine::UiEventCatchAll
{
public:
    class ListenerBeginDragEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerCancelEvent : public CallbackList<Engine::SelectionData>
    {
    };
    class ListenerDeselectEvent : public CallbackList<Engine::SelectionData>
    {
    };
    class ListenerDragEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerDropEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerEndDragEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerInitializePotentialDragEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerPointerClickEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerMoveEvent : public CallbackList<Engine::MoveData>
    {
    };
    class ListenerPointerDownEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerPointerEnterEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerPointerExitEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerPointerUpEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerScrollEvent : public CallbackList<Engine::PointerData>
    {
    };
    class ListenerSelectEvent : public CallbackList<Engine::SelectionData>
    {
    };
    class ListenerSubmitEvent : public CallbackList<Engine::SelectionData>
    {
    };
    class ListenerUpdateSelectedEvent : public CallbackList<Engine::SelectionData>
    {
    };

    // The listener on `go`, added first when there is none.
    static EventListener* AddEventListener(Engine::SceneObject& go);
    // The tap action of `root`: its click list holds only `callback` afterwards.
    static void AddOnPointClickEvent(Engine::SceneObject& root, std::function<void()> callback);

    // The lists, read and replaced under the names without the "Event" suffix.
    ListenerBeginDragEvent& onBeginDrag() { return onBeginDragEvent; }
    ListenerCancelEvent& onCancel() { return onCancelEvent; }
    ListenerDeselectEvent& onDeselect() { return onDeselectEvent; }
    ListenerDragEvent& onDrag() { return onDragEvent; }
    ListenerDropEvent& onDrop() { return onDropEvent; }
    ListenerEndDragEvent& onEndDrag() { return onEndDragEvent; }
    ListenerInitializePotentialDragEvent& onInitializePotentialDrag()
    {
        return onInitializePotentialDragEvent;
    }
    ListenerPointerClickEvent& onPointerClick() { return onPointerClickEvent; }
    ListenerMoveEvent& onMove() { return onMoveEvent; }
    ListenerPointerDownEvent& onPointerDown() { return onPointerDownEvent; }
    ListenerPointerEnterEvent& onPointerEnter() { return onPointerEnterEvent; }
    ListenerPointerExitEvent& onPointerExit() { return onPointerExitEvent; }
    ListenerPointerUpEvent& onPointerUp() { return onPointerUpEvent; }
    ListenerScrollEvent& onScroll() { return onScrollEvent; }
    ListenerSelectEvent& onSelect() { return onSelectEvent; }
    ListenerSubmitEvent& onSubmit() { return onSubmitEvent; }
    ListenerUpdateSelectedEvent& onUpdateSelected() { return onUpdateSelectedEvent; }

    // The seventeen notifications.
    void OnBeginDrag(Engine::PointerData& data) override;
    void OnCancel(Engine::SelectionData& data) override { onCancelEvent.Invoke(data); }
    void OnDeselect(Engine::SelectionData& data) override { onDeselectEvent.Invoke(data); }
    void OnDrag(Engine::PointerData& data) override;
    void OnDrop(Engine::PointerData& data) override { onDropEvent.Invoke(data); }
    void OnEndDrag(Engine::PointerData& data) override;
    void OnInitializePotentialDrag(Engine::PointerData& data) override;
    void OnMove(Engine::MoveData& data) override { onMoveEvent.Invoke(data); }
    void OnPointerClick(Engine::PointerData& data) override;
    void OnPointerDown(Engine::PointerData& data) override;
    void OnPointerEnter(Engine::PointerData& data) override;
    void OnPointerExit(Engine::PointerData& data) override { onPointerExitEvent.Invoke(data); }
    void OnPointerUp(Engine::PointerData& data) override { onPointerUpEvent.Invoke(data); }
    void OnScroll(Engine::PointerData& data) override;
    void OnSelect(Engine::SelectionData& data) override { onSelectEvent.Invoke(data); }
    void OnSubmit(Engine::SelectionData& data) override { onSubmitEvent.Invoke(data); }
    void OnUpdateSelected(Engine::SelectionData& data) override { onUpdateSelectedEvent.Invoke(data); }

    // Hands the notification to the nearest ancestor receiver of kind T; false when there is none.
    template <typename T>
    bool CheckForParent(const std::function<void(T&)>& action)
    {
        for (const Engine::Ref<Engine::Component>& entry : mParentEventList)
        {
            if (auto* receiver = dynamic_cast<T*>(entry.Get()))
            {
                action(*receiver);
                return true;
            }
        }
        return false;
    }

    bool IsParentScrollDrag() const { return mIsParentScrollDrag; }

protected:
    void OnEnable() override;

private:
    ListenerBeginDragEvent onBeginDragEvent;
    ListenerCancelEvent onCancelEvent;
    ListenerDeselectEvent onDeselectEvent;
    ListenerDragEvent onDragEvent;
    ListenerDropEvent onDropEvent;
    ListenerEndDragEvent onEndDragEvent;
    ListenerInitializePotentialDragEvent onInitializePotentialDragEvent;
    ListenerPointerClickEvent onPointerClickEvent;
    ListenerMoveEvent onMoveEvent;
    ListenerPointerDownEvent onPointerDownEvent;
    ListenerPointerEnterEvent onPointerEnterEvent;
    ListenerPointerExitEvent onPointerExitEvent;
    ListenerPointerUpEvent onPointerUpEvent;
    ListenerScrollEvent onScrollEvent;
    ListenerSelectEvent onSelectEvent;
    ListenerSubmitEvent onSubmitEvent;
    ListenerUpdateSelectedEvent onUpdateSelectedEvent;
    // Every receiver component on every ancestor, nearest ancestor first; fixed when first enabled.
    std::vector<Engine::Ref<Engine::Component>> mParentEventList;
    bool mIsParentScrollDrag = false;
    bool mParentListBuilt = false;
};

}  // namespace Quorvane::Module::EventRelative
