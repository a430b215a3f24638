/*
 * Moves a content rectangle within a viewport in answer to drags, the wheel, coasting and
 * springing back. Limits come from screen rectangles: CalculateOffset gives the correction that
 * would bring the content back inside, and its callers apply it fully, partly or over time,
 * depending on the movement mode. Drag and wheel events place the content at once, while
 * LateUpdate coasts or springs it when no drag is running and measures its speed during one. These
 * paths end in SetContentPosition, which holds locked axes still and tells the listeners.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Quorvane::Engine {

namespace {

float& Axis(Vector2& vector, int axis) { return axis == 0 ? vector.x : vector.y; }

float Axis(const Vector2& vector, int axis) { return axis == 0 ? vector.x : vector.y; }

}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

RectLayout* ScrollView::GetViewport() const
{
    RectLayout* viewport = mViewport.Get();
    return viewport != nullptr ? viewport : GetComponent<RectLayout>();
}

bool ScrollView::GetBounds(Bounds& bounds) const
{
    RectLayout* content = mContent.Get();
    RectLayout* viewport = GetViewport();
    if (content == nullptr || viewport == nullptr)
    {
        return false;
    }
    const std::optional<Rect> view = Canvas::GetScreenRect(viewport->GetSceneObject());
    const std::optional<Rect> inner = Canvas::GetScreenRect(content->GetSceneObject());
    if (!view || !inner)
    {
        return false;
    }
    bounds.viewMin = {view->x, view->y};
    bounds.viewMax = {view->x + view->width, view->y + view->height};
    bounds.contentMin = {inner->x, inner->y};
    bounds.contentMax = {inner->x + inner->width, inner->y + inner->height};
    return true;
}

Vector2 ScrollView::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    Bounds bounds;
    if (mMovement == Movement::Unrestricted || !GetBounds(bounds))
    {
        return offset;
    }
    const bool enabled[2] = {mHorizontal, mVertical};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!enabled[axis])
        {
            continue;
        }
        const float contentMin = Axis(bounds.contentMin, axis) + Axis(delta, axis);
        const float contentMax = Axis(bounds.contentMax, axis) + Axis(delta, axis);
        const float viewMin = Axis(bounds.viewMin, axis);
        const float viewMax = Axis(bounds.viewMax, axis);
        // Content that fits rests at the start: the left edge, or the top edge.
        if (contentMax - contentMin <= viewMax - viewMin)
        {
            Axis(offset, axis) = axis == 0 ? viewMin - contentMin : viewMax - contentMax;
        }
        else if (contentMin > viewMin)
        {
            // With a view of 0 to 100 and content at 20 to 220, this gives -20; content at -150 to
            // 50 gets 50 from the branch below.
            Axis(offset, axis) = viewMin - contentMin;
        }
        else if (contentMax < viewMax)
        {
            Axis(offset, axis) = viewMax - contentMax;
        }
    }
    return offset;
}

float ScrollView::RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
    {
        return 0.0f;
    }
    // The result grows with the overshoot but stays below viewSize: in a view of 100, an overshoot
    // of 50 gives about 21.6 and one of 100 about 35.5.
    const float magnitude = std::abs(overStretching);
    return (1.0f - 1.0f / (magnitude * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

float ScrollView::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // A critically damped spring: reaches the target in about smoothTime without overshooting.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x). With smoothTime 0.1 and deltaTime 0.02, x is 0.4 and decay about 0.67,
    // so from rest at 0 a target of 100 yields about 6.2 in the first step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step carried the value past the target; it then stops there, so a long frame
    // cannot make the content swing beyond it.
    if ((target - current > 0.0f) == (result > target))
    {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

void ScrollView::SetContentPosition(Vector2 position)
{
    RectLayout* content = mContent.Get();
    if (content == nullptr)
    {
        return;
    }
    const Vector2 current = content->GetAnchoredPosition();
    if (!mHorizontal)
    {
        position.x = current.x;
    }
    if (!mVertical)
    {
        position.y = current.y;
    }
    // LateUpdate comes through here on frames without a drag, so a resting view must not notify
    // each time.
    if (position == current)
    {
        return;
    }
    content->SetAnchoredPosition(position);
    Notify();
}

void ScrollView::Notify()
{
    const Vector2 normalized{GetHorizontalNormalizedPosition(), GetVerticalNormalizedPosition()};
    // Called from a copy, because a listener that adds another would otherwise change the vector
    // during the loop.
    std::vector<PositionListener> listeners = mListeners;
    for (const PositionListener& listener : listeners)
    {
        listener(normalized);
    }
}

float ScrollView::GetNormalizedPosition(int axis) const
{
    Bounds bounds;
    if (!GetBounds(bounds))
    {
        return 0.0f;
    }
    const float hidden = (Axis(bounds.contentMax, axis) - Axis(bounds.contentMin, axis)) -
                         (Axis(bounds.viewMax, axis) - Axis(bounds.viewMin, axis));
    if (hidden <= 0.0f)
    {
        return 0.0f;
    }
    // With a view of 0 to 100 and content from -50 to 250, 200 is hidden and the result is 0.25.
    // Elastic overshoot gives values below 0 or above 1.
    return (Axis(bounds.viewMin, axis) - Axis(bounds.contentMin, axis)) / hidden;
}

void ScrollView::SetNormalizedPosition(float value, int axis)
{
    Bounds bounds;
    RectLayout* content = mContent.Get();
    if (content == nullptr || !GetBounds(bounds))
    {
        return;
    }
    const float hidden = (Axis(bounds.contentMax, axis) - Axis(bounds.contentMin, axis)) -
                         (Axis(bounds.viewMax, axis) - Axis(bounds.viewMin, axis));
    // The reverse of GetNormalizedPosition: for 200 hidden and a value of 0.5, the content's lower
    // bound belongs 100 before the view's. With nothing hidden the value has no effect.
    const float wantedMin = Axis(bounds.viewMin, axis) - value * std::max(0.0f, hidden);
    Vector2 position = content->GetAnchoredPosition();
    Axis(position, axis) += wantedMin - Axis(bounds.contentMin, axis);
    // Both axes may be set from outside whatever the drag directions allow.
    content->SetAnchoredPosition(position);
    Notify();
}

float ScrollView::GetHorizontalNormalizedPosition() const { return GetNormalizedPosition(0); }

void ScrollView::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }

float ScrollView::GetVerticalNormalizedPosition() const { return GetNormalizedPosition(1); }

void ScrollView::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

void ScrollView::OnBeginDrag(PointerData& data)
{
    if (mContent.Get() == nullptr)
    {
        return;
    }
    mDragging = true;
    mVelocity = Vector2();
    // Drags are measured from this fixed pair instead of step by step, so the rubber resistance is
    // not applied again to its own earlier result.
    mPointerStart = data.position;
    mContentStart = mContent->GetAnchoredPosition();
}

void ScrollView::OnDrag(PointerData& data)
{
    RectLayout* content = mContent.Get();
    if (!mDragging || content == nullptr)
    {
        return;
    }
    Vector2 position = mContentStart + (data.position - mPointerStart);
    const Vector2 offset = CalculateOffset(position - content->GetAnchoredPosition());
    if (mMovement == Movement::Elastic)
    {
        Bounds bounds;
        // The result can be ignored: without bounds CalculateOffset returned zero, and the loop
        // below then does not read them.
        GetBounds(bounds);
        // Past an edge the content stops at the edge plus a shrinking share of the overshoot.
        for (int axis = 0; axis < 2; ++axis)
        {
            const float overshoot = -Axis(offset, axis);
            if (overshoot != 0.0f)
            {
                const float viewSize = Axis(bounds.viewMax, axis) - Axis(bounds.viewMin, axis);
                // The offset takes the content back to the edge and the rubber share is added on
                // top: 50 past the edge of a 100 wide view, -50 plus 21.6 leaves it 21.6 past.
                Axis(position, axis) += Axis(offset, axis) + RubberDelta(overshoot, viewSize);
            }
        }
    }
    else if (mMovement == Movement::Clamped)
    {
        position += offset;
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerData&) { mDragging = false; }

void ScrollView::OnScroll(PointerData& data)
{
    RectLayout* content = mContent.Get();
    if (content == nullptr)
    {
        return;
    }
    // The wheel scrolls down the content's text: a positive notch moves the content down.
    Vector2 delta{data.scrollDelta.x, -data.scrollDelta.y};
    if (!mVertical)
    {
        // With vertical scrolling off, the wheel's y movement drives x; its own x movement counts
        // only when y is zero.
        delta = {data.scrollDelta.y != 0.0f ? -data.scrollDelta.y : data.scrollDelta.x, 0.0f};
    }
    Vector2 position = content->GetAnchoredPosition() + delta * mScrollSensitivity;
    if (mMovement == Movement::Clamped)
    {
        position += CalculateOffset(position - content->GetAnchoredPosition());
    }
    SetContentPosition(position);
}

void ScrollView::LateUpdate()
{
    RectLayout* content = mContent.Get();
    const float deltaTime = Time::DeltaTime();
    if (content == nullptr || deltaTime <= 0.0f)
    {
        return;
    }
    if (!mDragging)
    {
        const Vector2 offset = CalculateOffset(Vector2());
        Vector2 position = content->GetAnchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            // A reference into mVelocity, so the spring starts with the speed left from coasting
            // and changes carry over to the next frame.
            float& speed = Axis(mVelocity, axis);
            if (mMovement == Movement::Elastic && Axis(offset, axis) != 0.0f)
            {
                const float now = Axis(position, axis);
                Axis(position, axis) =
                    SmoothDamp(now, now + Axis(offset, axis), speed, mElasticity, deltaTime);
                if (std::abs(speed) < 1.0f)
                {
                    speed = 0.0f;
                }
            }
            else if (mInertia)
            {
                // Raising the rate to the frame time makes the decay independent of frame rate: at
                // 0.135, a speed of 1000 is 135 after one second, in however many frames.
                speed *= std::pow(mDecelerationRate, deltaTime);
                if (std::abs(speed) < 1.0f)
                {
                    speed = 0.0f;
                }
                Axis(position, axis) += speed * deltaTime;
            }
            else
            {
                speed = 0.0f;
            }
        }
        if (mMovement == Movement::Clamped)
        {
            position += CalculateOffset(position - content->GetAnchoredPosition());
        }
        SetContentPosition(position);
    }
    else if (mInertia)
    {
        // The release speed: the drag's recent movement, smoothed over a few frames.
        const Vector2 frameVelocity = (content->GetAnchoredPosition() - mPreviousPosition) / deltaTime;
        // At 0.02 seconds per frame a fifth of the new speed is mixed in, so holding still before
        // release fades the speed out; from 0.1 seconds on it replaces the old speed.
        mVelocity = Vector2::Lerp(mVelocity, frameVelocity, std::min(1.0f, deltaTime * 10.0f));
    }
    mPreviousPosition = content->GetAnchoredPosition();
}

}  // namespace Quorvane::Engine
