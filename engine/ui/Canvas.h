#pragma once
// The root of an interface. A screen-space canvas spans the whole screen (in layout units that
// follow the screen's density when a reference density is set), and the rectangles of the
// elements below it follow from their RectLayouts; canvases with a higher sort order are drawn,
// and hit by the pointer, over those with a lower one. A world-space canvas lies in the scene:
// its elements are quads placed by their transforms (see GetWorldCorners), drawn by the cameras
// after the sky and hit through the canvas's camera.

#include <array>
#include <optional>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Quorvane::Engine {

class Camera;

enum class CanvasMode
{
    ScreenSpace,
    WorldSpace,
};

class Canvas : public Behaviour
{
public:
    Canvas();
    ~Canvas() override;

    int GetSortOrder() const { return mSortOrder; }
    void SetSortOrder(int order) { mSortOrder = order; }

    CanvasMode GetMode() const { return mMode; }
    void SetMode(CanvasMode mode);
    bool IsWorldSpace() const { return mMode == CanvasMode::WorldSpace; }

    // Screen space: the density at which one layout unit is one pixel; 0 (the default) keeps one
    // unit per pixel at any density.
    float GetReferenceDpi() const { return mReferenceDpi; }
    void SetReferenceDpi(float dpi) { mReferenceDpi = dpi > 0.0f ? dpi : 0.0f; }
    // Pixels per layout unit: the screen's density over the reference density, or 1.
    float GetScaleFactor() const;

    // World space: the camera through which screen rectangles and pointer hits are found (none:
    // the main camera). When set, only this camera draws the canvas; otherwise every camera does.
    Camera* GetWorldCamera() const;
    void SetWorldCamera(Camera* camera);
    // World space: placed elements (those with a non-zero local position) turn their face to the
    // viewing camera, upright to the world's up, instead of keeping their own rotation.
    bool IsFacingCamera() const { return mFacingCamera; }
    void SetFacingCamera(bool facing) { mFacingCamera = facing; }
    // The camera that hits and screen rectangles of a world-space canvas are seen through.
    Camera* GetEventCamera() const;

    // Gives the canvas's own RectLayout the screen's size in layout units (screen space only;
    // done every frame and on every query).
    void FitToScreen();

    // The nearest canvas above or at the object, or none.
    static Canvas* FindCanvas(const SceneObject& object);
    // The element's rectangle in screen pixels (origin at the lower left); none when the object
    // lies under no canvas. An object without a RectLayout spans its parent's rectangle; the
    // local scale of each element scales it about its pivot. Under a world-space canvas: the
    // screen bounds of its quad seen through the event camera, none when any corner lies behind
    // the camera or there is no camera.
    static std::optional<Rect> GetScreenRect(const SceneObject& object);
    // The element's quad under a world-space canvas, seen by `viewer` (which decides where
    // facing elements turn): lower left, upper left, upper right, lower right. None under a
    // screen-space canvas or none at all. An element's frame is its parent's frame moved to the
    // element's anchor point and anchored position, then by its own transform; the canvas's
    // frame is its own transform, one world unit per layout unit before scaling.
    static std::optional<std::array<Vector3, 4>> GetWorldCorners(const SceneObject& object,
                                                                 const Camera* viewer);

    // Layout steps shared with the interface renderer. Screen space: a child's rectangle (layout
    // units) inside its parent's. World space: the canvas's own frame and rectangle, and a
    // child's frame and rectangle from its parent's.
    static Rect ChildLayoutRect(const Rect& parent, const SceneObject& child);
    static void RootWorldFrame(const Canvas& canvas, Matrix4x4& frame, Rect& rect);
    static void ChildWorldFrame(const SceneObject& child, bool facing, const Camera* viewer, Matrix4x4& frame,
                                Rect& rect);

protected:
    void OnEnable() override { FitToScreen(); }
    void Update() override { FitToScreen(); }

private:
    int mSortOrder = 0;
    CanvasMode mMode = CanvasMode::ScreenSpace;
    float mReferenceDpi = 0.0f;
    Ref<Camera> mWorldCamera;
    bool mFacingCamera = false;
};

}  // namespace Quorvane::Engine
