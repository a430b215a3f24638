#pragma once
// Pages a scroll view: after a drag the content glides to the nearest item, or to the next or
// previous one after a swipe, and the item in the centre is marked by its scale and colour. The
// content holds DummyNumber spacer items at each end, which are never focused.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiEventReceivers.h"

class ScrollRectSnap : public Quorvane::Engine::Behaviour,
                       public Quorvane::Engine::DragReceiver,
                       public Quorvane::Engine::EndDragReceiver
{
public:
    // The drag of the scroll view and its end, as the scene connects them.
    void OnDrag();
    void DragEnd();
    void MoveNext();
    void MoveBack();
    // Snaps to the target item, or to the item nearest the current position when none.
    void FocusToItem(Quorvane::Engine::Transform* target);
    void Init();
    static int FindNearest(float f, const std::vector<float>& array);
    void UpdateCenterObject(Quorvane::Engine::Transform* center);

    void OnDrag(Quorvane::Engine::PointerData&) override { OnDrag(); }
    void OnEndDrag(Quorvane::Engine::PointerData&) override { DragEnd(); }

    std::vector<float> points;
    int screens = 0;
    float stepSize = 0.0f;
    int DummyNumber = 1;
    Quorvane::Engine::Ref<Quorvane::Engine::ScrollView> scroll;
    bool LerpH = false;
    float targetH = 0.0f;
    bool snapInH = true;
    bool LerpV = false;
    float targetV = 0.0f;
    bool snapInV = true;
    Quorvane::Engine::Color CenterColor = Quorvane::Engine::Color::White();
    Quorvane::Engine::Vector3 CenterScale = Quorvane::Engine::Vector3::One();
    Quorvane::Engine::Color RegularColor = Quorvane::Engine::Color::White();
    Quorvane::Engine::Vector3 RegularScale = Quorvane::Engine::Vector3::One();
    Quorvane::Engine::Ref<Quorvane::Engine::Transform> CurCenter;
    int SlidePerPage = 1;
    float SliderVecThreshold = 50.0f;
    Quorvane::Engine::Vector2 LastVec;

protected:
    void Start() override;
    void Update() override;

private:
    Quorvane::Engine::Transform* ContentChild(int index) const;
    void Mark(Quorvane::Engine::Transform& item, Quorvane::Engine::Vector3 scale,
              Quorvane::Engine::Color color);
    // Moves the focus by step items, never past the first or last real item.
    void Step(int step);
};
