/*
 * Turns the content's children into evenly spaced stops and glides the scroll position to one of
 * them. Start measures the content through Init; a finished drag or a MoveNext or MoveBack call
 * then ends in FocusToItem, which sets a target and a Lerp flag for Update to work off frame by
 * frame. Two numberings are in use: pages run from 0 to screens - 1, while sibling indices are
 * higher by DummyNumber because of the leading spacers. CurCenter holds the marked item and is the
 * starting point for the next step.
 */
#include "module/ui/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"

using Quorvane::Engine::Transform;

namespace {

constexpr float kScaleSeconds = 0.5f;
// Close enough to the target to stop gliding.
constexpr float kArrived = 0.0001f;

float Lerp(float from, float to, float t)
{
    // Without the clamp, a long frame could give t above 1 and carry the position past the target.
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t;
}

}  // namespace

void ScrollRectSnap::Start()
{
    scroll = GetComponent<Quorvane::Engine::ScrollView>();
    if (scroll)
    {
        // Inertia is off so that after a release the glide in Update moves the content.
        scroll->SetInertia(false);
    }
    // Integer division: 3 slides per page give 1 spacer at each end, 1 slide gives none. This
    // replaces the field's initial value and must precede Init, which counts with it.
    DummyNumber = SlidePerPage / 2;
    Init();
}

// Takes a sibling index, spacers included, and gives null when there is no content or the index is
// out of range.
Transform* ScrollRectSnap::ContentChild(int index) const
{
    Quorvane::Engine::RectLayout* content = scroll ? scroll->GetContent() : nullptr;
    if (content == nullptr || index < 0 || index >= content->GetTransform().GetChildCount())
    {
        return nullptr;
    }
    return content->GetTransform().GetChild(index);
}

void ScrollRectSnap::Init()
{
    Quorvane::Engine::RectLayout* content = scroll ? scroll->GetContent() : nullptr;
    screens = content != nullptr ? content->GetTransform().GetChildCount() - 2 * DummyNumber : 0;
    if (screens <= 0)
    {
        return;
    }
    // Seven children with DummyNumber 1 give 5 screens, a stepSize of 0.25 and points 0, 0.25,
    // 0.5, 0.75 and 1. A single screen gets step 0, which avoids dividing by zero.
    stepSize = screens > 1 ? 1.0f / static_cast<float>(screens - 1) : 0.0f;
    points.assign(static_cast<std::size_t>(screens), 0.0f);
    for (int i = 0; i < screens; ++i)
    {
        points[static_cast<std::size_t>(i)] = static_cast<float>(i) * stepSize;
    }
    FocusToItem(nullptr);
}

int ScrollRectSnap::FindNearest(float f, const std::vector<float>& array)
{
    int nearest = 0;
    float distance = INFINITY;
    for (std::size_t i = 0; i < array.size(); ++i)
    {
        const float d = std::abs(array[i] - f);
        // The strict comparison lets the lower index win a tie: 0.375 between 0.25 and 0.5 picks
        // 0.25. An empty array gives 0, so FocusToItem checks for empty points before indexing.
        if (d < distance)
        {
            distance = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollRectSnap::FocusToItem(Transform* target)
{
    Quorvane::Engine::ScrollView* view = scroll.Get();
    if (view == nullptr || points.empty())
    {
        return;
    }
    if (view->IsHorizontal() && snapInH)
    {
        int index = target == nullptr ? FindNearest(view->GetHorizontalNormalizedPosition(), points)
                                      : target->GetSiblingIndex() - DummyNumber;
        // A spacer given as target is brought to the closest real page. With DummyNumber 1,
        // sibling 0 becomes -1 and then page 0, while sibling 3 is page 2.
        index = std::clamp(index, 0, screens - 1);
        targetH = points[static_cast<std::size_t>(index)];
        LerpH = true;
        // The item is marked as the glide begins, not on arrival, so CurCenter already names the
        // destination and two quick MoveNext calls advance two items.
        UpdateCenterObject(ContentChild(index + DummyNumber));
    }
    if (view->IsVertical() && snapInV)
    {
        targetV =
            points[static_cast<std::size_t>(FindNearest(view->GetVerticalNormalizedPosition(), points))];
        LerpV = true;
    }
}

void ScrollRectSnap::Update()
{
    const float deltaTime = Quorvane::Engine::Time::DeltaTime();
    if (Quorvane::Engine::Input::GetTouchCount() > 0 && deltaTime > 0.0f)
    {
        // Speed of the first touch per second, kept after the finger lifts so that DragEnd can
        // read it. The deltaTime test above prevents a division by zero.
        LastVec = Quorvane::Engine::Input::GetTouch(0).deltaPosition / deltaTime;
    }
    Quorvane::Engine::ScrollView* view = scroll.Get();
    if (view == nullptr)
    {
        return;
    }
    // An elasticity of 0.1 and a frame of 0.02 s give t = 0.2, so each such frame covers a fifth
    // of the remaining distance.
    const float t = view->GetElasticity() * 100.0f * deltaTime;
    if (LerpH)
    {
        const float position = Lerp(view->GetHorizontalNormalizedPosition(), targetH, t);
        // Steps that shrink with the distance may never land exactly, so within kArrived the
        // position is set to the target itself and the flag is cleared.
        view->SetHorizontalNormalizedPosition(std::abs(position - targetH) < kArrived ? targetH : position);
        LerpH = std::abs(position - targetH) >= kArrived;
    }
    if (LerpV)
    {
        const float position = Lerp(view->GetVerticalNormalizedPosition(), targetV, t);
        view->SetVerticalNormalizedPosition(std::abs(position - targetV) < kArrived ? targetV : position);
        LerpV = std::abs(position - targetV) >= kArrived;
    }
}

void ScrollRectSnap::OnDrag()
{
    // Stops a running glide, which would otherwise pull the content away from the finger.
    LerpH = false;
    LerpV = false;
}

void ScrollRectSnap::DragEnd()
{
    Quorvane::Engine::Log::Info("[ScrollRectSnap.DragEnd] LastVec = (" + std::to_string(LastVec.x) + ", " +
                                std::to_string(LastVec.y) + ")");
    // Dragging to the right brings in the previous item. With a threshold of 50, a speed of 120
    // moves back, -120 moves on, and 30 or exactly 50 settles on the nearest item.
    if (LastVec.x > SliderVecThreshold)
    {
        MoveBack();
    }
    else if (LastVec.x < -SliderVecThreshold)
    {
        MoveNext();
    }
    else
    {
        FocusToItem(nullptr);
    }
}

void ScrollRectSnap::Step(int step)
{
    Transform* center = CurCenter.Get();
    if (center == nullptr || screens <= 0)
    {
        return;
    }
    // With 5 screens and DummyNumber 1 the sibling index stays within 1 to 5, so a step on from 5
    // focuses item 5 again.
    const int index = std::clamp(center->GetSiblingIndex() + step, DummyNumber, DummyNumber + screens - 1);
    FocusToItem(ContentChild(index));
}

void ScrollRectSnap::MoveNext() { Step(1); }

void ScrollRectSnap::MoveBack() { Step(-1); }

void ScrollRectSnap::Mark(Transform& item, Quorvane::Engine::Vector3 scale, Quorvane::Engine::Color color)
{
    Quorvane::Engine::SceneObject& object = item.GetSceneObject();
    // Ends an earlier scaling of this object first, so two tweens do not drive its scale at once.
    // The colour changes without a transition.
    Quorvane::Engine::TweenEngine::StopAll(&object);
    Quorvane::Engine::TweenEngine::ScaleTo(object, scale, kScaleSeconds);
    if (Quorvane::Engine::Image* image = object.GetComponent<Quorvane::Engine::Image>())
    {
        image->SetColor(color);
    }
}

void ScrollRectSnap::UpdateCenterObject(Transform* center)
{
    // Snapping back to the same item returns here and does not restart its scaling.
    if (center == CurCenter.Get())
    {
        return;
    }
    if (Transform* old = CurCenter.Get())
    {
        Mark(*old, RegularScale, RegularColor);
    }
    if (center != nullptr)
    {
        Mark(*center, CenterScale, CenterColor);
    }
    CurCenter = center;
}
