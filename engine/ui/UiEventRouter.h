#pragma once
// The interface's event router: once per frame it takes the touches and the mouse from Input,
// casts each pointer against the interface (UiRaycaster) and sends the notifications of
// UiEventReceivers.h: enter and exit as the pointer moves over elements, press, release and
// click, a drag once the pointer has moved past the drag threshold (begin, drag, end, drop), the
// mouse wheel's scroll, and the selection's select, deselect, per-frame update and cancel (the
// back key). One router per scene; it lives on an object of the scene and Current() finds it.

#include <map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/UiEventData.h"

namespace Quorvane::Engine {

class UiEventRouter : public Behaviour
{
public:
    UiEventRouter();
    ~UiEventRouter() override;

    // The enabled router of the running scene, or none.
    static UiEventRouter* Current();

    // Pixels a pressed pointer moves before a drag begins.
    int GetDragThreshold() const { return mDragThreshold; }
    void SetDragThreshold(int pixels) { mDragThreshold = pixels < 0 ? 0 : pixels; }

    // Whether the pointer (the mouse, or a touch by finger id) was over an element this frame.
    bool IsPointerOverUi(int pointerId) const;
    // Any pointer of this frame.
    bool IsPointerOverUi() const;

    SceneObject* GetSelected() const { return mSelected.Get(); }
    // Deselects the old selection and selects `object` (none clears it).
    void SetSelected(SceneObject* object);
    // Navigation for hosts with keys or a controller: sent to the selected element.
    void SendMove(Vector2 moveVector);
    void SendSubmit();
    void SendCancel();

    // The data object of a pointer that is down or hovering, for tests and tools; none otherwise.
    const PointerData* GetPointerData(int pointerId) const;

    // One frame of input, as Update does it; public so tests can drive a router without a frame.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Process(); }

private:
    struct Sample
    {
        int pointerId;
        Vector2 position;
        Vector2 delta;
        bool pressed;
        bool released;
        bool down;  // held this frame (after a press, before a release)
        bool touch;
    };
    std::vector<Sample> GatherSamples();
    void ProcessSample(const Sample& sample);
    void Press(PointerData& data);
    void Drag(PointerData& data);
    void Release(PointerData& data);
    void UpdateHover(PointerData& data, SceneObject* target);

    // The last press that reached an element, for counting double and triple clicks; kept apart
    // from the pointer's data, which a release clears (and a lifted finger drops).
    struct LastPress
    {
        Ref<SceneObject> target;
        Vector2 position;
        double time = 0.0;
        int count = 0;
    };
    int CountPress(SceneObject* pressed, Vector2 position);

    int mDragThreshold = 10;
    LastPress mLastPress;
    std::map<int, PointerData> mPointers;
    std::map<int, bool> mOverUi;
    Ref<SceneObject> mSelected;
    bool mMouseKnown = false;
    Vector2 mLastMouse;
};

}  // namespace Quorvane::Engine
