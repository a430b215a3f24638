#pragma once
// Scrolls a content element inside a viewport by dragging or the scroll wheel. Past an edge the
// content follows the finger with growing resistance (elastic) or stops (clamped), and springs
// back when released; a release while moving carries on with decaying speed (inertia). The
// viewport is this object's rectangle unless another is set; both are laid out by the canvas.

#include <functional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiEventReceivers.h"

namespace Quorvane::Engine {

class ScrollView : public Behaviour,
                   public BeginDragReceiver,
                   public DragReceiver,
                   public EndDragReceiver,
                   public ScrollReceiver
{
public:
    enum class Movement
    {
        Unrestricted,
        Elastic,
        Clamped,
    };
    using PositionListener = std::function<void(Vector2 normalizedPosition)>;

    ScrollView();
    ~ScrollView() override;

    void SetContent(RectLayout* content) { mContent = content; }
    RectLayout* GetContent() const { return mContent.Get(); }
    // The visible area; this object's own rectangle when none is set.
    void SetViewport(RectLayout* viewport) { mViewport = viewport; }
    RectLayout* GetViewport() const;

    bool IsHorizontal() const { return mHorizontal; }
    void SetHorizontal(bool horizontal) { mHorizontal = horizontal; }
    bool IsVertical() const { return mVertical; }
    void SetVertical(bool vertical) { mVertical = vertical; }
    Movement GetMovement() const { return mMovement; }
    void SetMovement(Movement movement) { mMovement = movement; }
    // Seconds the content takes to spring back from past an edge.
    float GetElasticity() const { return mElasticity; }
    void SetElasticity(float seconds) { mElasticity = seconds; }
    bool HasInertia() const { return mInertia; }
    void SetInertia(bool inertia) { mInertia = inertia; }
    // Fraction of the speed kept after one second of coasting.
    float GetDecelerationRate() const { return mDecelerationRate; }
    void SetDecelerationRate(float rate) { mDecelerationRate = rate; }
    void SetScrollSensitivity(float pixelsPerNotch) { mScrollSensitivity = pixelsPerNotch; }

    Vector2 GetVelocity() const { return mVelocity; }
    void SetVelocity(Vector2 velocity) { mVelocity = velocity; }
    void StopMovement() { mVelocity = Vector2(); }
    bool IsDragging() const { return mDragging; }

    // 0 shows the left (bottom) end, 1 the right (top) end; 0 when the content fits.
    float GetHorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float GetVerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    // Called whenever the content moved.
    void AddPositionListener(PositionListener listener) { mListeners.push_back(std::move(listener)); }

    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnScroll(PointerData& data) override;

protected:
    void LateUpdate() override;

private:
    struct Bounds
    {
        Vector2 viewMin, viewMax, contentMin, contentMax;
    };
    bool GetBounds(Bounds& bounds) const;
    // How far the content must move, per axis, to be back inside the limits after moving by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    float GetNormalizedPosition(int axis) const;
    void Notify();
    static float RubberDelta(float overStretching, float viewSize);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

    Ref<RectLayout> mContent;
    Ref<RectLayout> mViewport;
    bool mHorizontal = true;
    bool mVertical = true;
    Movement mMovement = Movement::Elastic;
    float mElasticity = 0.1f;
    bool mInertia = true;
    float mDecelerationRate = 0.135f;
    float mScrollSensitivity = 20.0f;

    bool mDragging = false;
    Vector2 mPointerStart;
    Vector2 mContentStart;
    Vector2 mPreviousPosition;
    Vector2 mVelocity;
    std::vector<PositionListener> mListeners;
};

}  // namespace Quorvane::Engine
