#pragma once
// The root of a screen-space interface: its rectangle is the whole screen, and the rectangles of
// the elements below it follow from their RectLayouts. Canvases with a higher sort order are
// drawn, and hit by the pointer, over those with a lower one.

#include <optional>

#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class Canvas : public Behaviour
{
public:
    Canvas();
    ~Canvas() override;

    int GetSortOrder() const { return mSortOrder; }
    void SetSortOrder(int order) { mSortOrder = order; }

    // Gives the canvas's own RectLayout the screen's size (done every frame and on every query).
    void FitToScreen();

    // The nearest canvas above or at the object, or none.
    static Canvas* FindCanvas(const SceneObject& object);
    // The element's rectangle in screen pixels (origin at the lower left); none when the object
    // lies under no canvas. An object without a RectLayout spans its parent's rectangle; the
    // local scale of each element scales it about its pivot.
    static std::optional<Rect> GetScreenRect(const SceneObject& object);

protected:
    void OnEnable() override { FitToScreen(); }
    void Update() override { FitToScreen(); }

private:
    int mSortOrder = 0;
};

}  // namespace Quorvane::Engine
