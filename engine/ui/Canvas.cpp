/*
 * Works out where interface elements lie, on screen or in the world. Both routes collect the chain
 * of objects below the canvas, fit the canvas, then walk from the outermost object inwards,
 * turning the parent's rectangle into the child's. The screen route carries a plain rectangle in
 * canvas units and multiplies by the scale factor at the end. The world route carries a matrix and
 * a rectangle around the pivot, and GetScreenRect projects the resulting corners through the event
 * camera.
 */
#include "engine/ui/Canvas.h"

#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectLayout.h"

namespace Quorvane::Engine {

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

// Needs the canvas to be on a scene object already, because fitting looks up and may add a
// RectLayout there.
void Canvas::SetMode(CanvasMode mode)
{
    mMode = mode;
    FitToScreen();
}

float Canvas::GetScaleFactor() const
{
    // An unknown or unset DPI gives 1, which also keeps callers from dividing by zero. Otherwise
    // 320 DPI against a reference of 160 gives 2, and a screen 1080 pixels wide becomes 540 units.
    if (mMode != CanvasMode::ScreenSpace || mReferenceDpi <= 0.0f || Screen::GetDpi() <= 0.0f)
    {
        return 1.0f;
    }
    return Screen::GetDpi() / mReferenceDpi;
}

Camera* Canvas::GetWorldCamera() const { return mWorldCamera.Get(); }

void Canvas::SetWorldCamera(Camera* camera) { mWorldCamera = camera; }

Camera* Canvas::GetEventCamera() const
{
    Camera* own = mWorldCamera.Get();
    // Can still be null when there is no main camera either, so callers have to check.
    return own != nullptr ? own : Camera::GetMain();
}

void Canvas::FitToScreen()
{
    RectLayout* rect = GetSceneObject().GetComponent<RectLayout>();
    if (rect == nullptr)
    {
        rect = GetSceneObject().AddComponent<RectLayout>();
    }
    // A canvas in another mode keeps its own size; the call has then only made sure that a
    // RectLayout exists.
    if (mMode != CanvasMode::ScreenSpace)
    {
        return;
    }
    const float scale = GetScaleFactor();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(Vector2::Zero());
    rect->SetSizeDelta(
        {static_cast<float>(Screen::GetWidth()) / scale, static_cast<float>(Screen::GetHeight()) / scale});
}

Canvas* Canvas::FindCanvas(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

namespace {

struct AnchorPlace
{
    Vector2 pivotPoint;  // in the parent rectangle's coordinates
    Vector2 size;
};

AnchorPlace PlaceInParent(const Rect& parent, const RectLayout& layout)
{
    Vector2 anchorMin = parent.Min() + Vector2{parent.width * layout.GetAnchorMin().x,
                                               parent.height * layout.GetAnchorMin().y};
    Vector2 anchorMax = parent.Min() + Vector2{parent.width * layout.GetAnchorMax().x,
                                               parent.height * layout.GetAnchorMax().y};
    // The size delta is added to the distance between the anchors. In a parent from 0 to 200,
    // anchors 0.25 and 0.75 lie at 50 and 150, so a delta of -20 gives width 80. With pivot 0.5
    // and no anchored position, the pivot point is at 100.
    Vector2 size = anchorMax - anchorMin + layout.GetSizeDelta();
    Vector2 pivot = layout.GetPivot();
    Vector2 pivotPoint =
        anchorMin + Vector2{(anchorMax.x - anchorMin.x) * pivot.x, (anchorMax.y - anchorMin.y) * pivot.y} +
        layout.GetAnchoredPosition();
    return {pivotPoint, size};
}

Rect ChildRect(const Rect& parent, const RectLayout& layout, Vector3 scale)
{
    AnchorPlace place = PlaceInParent(parent, layout);
    Vector2 size{place.size.x * scale.x, place.size.y * scale.y};
    Vector2 pivot = layout.GetPivot();
    // Scaling happens around the pivot, which stays put: width 80 with pivot point 100 starts at
    // 60, and at scale 2 it is 160 wide and starts at 20.
    return {place.pivotPoint.x - size.x * pivot.x, place.pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

// The chain from the object up to (not including) the canvas, outermost last.
std::vector<const SceneObject*> ChainBelow(const SceneObject& object, const Canvas& canvas)
{
    std::vector<const SceneObject*> chain;
    for (const Transform* t = &object.GetTransform();
         t != nullptr && &t->GetSceneObject() != &canvas.GetSceneObject(); t = t->GetParent())
    {
        chain.push_back(&t->GetSceneObject());
    }
    return chain;
}

// The rectangle as seen from its own pivot at the origin: size 100 by 40 with pivot (0.5, 0) spans
// -50 to 50 and 0 to 40.
Rect PivotRect(Vector2 size, Vector2 pivot) { return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}; }

// The length of a matrix column is the scale along that axis, whatever the rotation.
float ColumnLength(const Matrix4x4& m, int column)
{
    return Vector3(m.At(0, column), m.At(1, column), m.At(2, column)).Magnitude();
}

// The frame of an element: its parent's frame moved to its anchor place, then its own transform.
Matrix4x4 ElementFrame(const Matrix4x4& parentFrame, Vector2 offset, const Transform& transform, bool facing,
                       const Camera* viewer)
{
    Matrix4x4 placed = parentFrame * Matrix4x4::Translate({offset.x, offset.y, 0.0f});
    const Vector3 local = transform.GetLocalPosition();
    // Only an element with a local position of its own is turned towards the viewer. One sitting
    // on its anchor place keeps its parent's orientation, so the parts of a turned element stay in
    // one plane with it.
    if (!facing || viewer == nullptr || local == Vector3::Zero())
    {
        return placed * Matrix4x4::TRS(local, transform.GetLocalRotation(), transform.GetLocalScale());
    }
    Vector3 world = placed.MultiplyPoint(local);
    Vector3 away = world - viewer->GetTransform().GetPosition();
    // An element at the viewer's own position gives no direction to normalize, so the viewer's
    // forward direction is used.
    if (away.SqrMagnitude() < 1e-12f)
    {
        away = viewer->GetForward();
    }
    // The matrix is rebuilt from scratch with a new rotation, so the scale inherited from the
    // parents has to be read back out of the frame. The element's local rotation is not used here.
    Vector3 scale =
        Vector3::Scale({ColumnLength(placed, 0), ColumnLength(placed, 1), ColumnLength(placed, 2)},
                       transform.GetLocalScale());
    return Matrix4x4::TRS(world, Quaternion::LookRotation(away.Normalized(), Vector3::Up()), scale);
}

}  // namespace

Rect Canvas::ChildLayoutRect(const Rect& parent, const SceneObject& child)
{
    const RectLayout* layout = child.GetComponent<RectLayout>();
    // An object without a RectLayout passes its parent's rectangle on, so it can group elements
    // without affecting their layout.
    return layout != nullptr ? ChildRect(parent, *layout, child.GetTransform().GetLocalScale()) : parent;
}

void Canvas::RootWorldFrame(const Canvas& canvas, Matrix4x4& frame, Rect& rect)
{
    const RectLayout* own = canvas.GetSceneObject().GetComponent<RectLayout>();
    frame = canvas.GetTransform().GetLocalToWorldMatrix();
    // Without a RectLayout the rectangle is empty; calling FitToScreen first ensures there is one.
    rect = own != nullptr ? PivotRect(own->GetSizeDelta(), own->GetPivot()) : Rect{};
}

// On entry frame and rect describe the parent, on return the child, so calls must follow the chain
// from the outside in.
void Canvas::ChildWorldFrame(const SceneObject& child, bool facing, const Camera* viewer, Matrix4x4& frame,
                             Rect& rect)
{
    const Transform& transform = child.GetTransform();
    if (const RectLayout* layout = child.GetComponent<RectLayout>())
    {
        // Must come before rect is overwritten, since the anchors refer to the parent's rectangle.
        AnchorPlace place = PlaceInParent(rect, *layout);
        frame = ElementFrame(frame, place.pivotPoint, transform, facing, viewer);
        // The size stays unscaled, because the local scale is already part of the frame.
        rect = PivotRect(place.size, layout->GetPivot());
    }
    else
    {
        frame = ElementFrame(frame, Vector2::Zero(), transform, facing, viewer);
    }
}

std::optional<std::array<Vector3, 4>> Canvas::GetWorldCorners(const SceneObject& object, const Camera* viewer)
{
    Canvas* canvas = FindCanvas(object);
    if (canvas == nullptr || !canvas->IsWorldSpace())
    {
        return std::nullopt;
    }
    std::vector<const SceneObject*> chain = ChainBelow(object, *canvas);
    canvas->FitToScreen();
    Matrix4x4 frame;
    Rect rect;
    RootWorldFrame(*canvas, frame, rect);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        ChildWorldFrame(**it, canvas->IsFacingCamera(), viewer, frame, rect);
    }
    // The corners go around the rectangle, starting at minimum x and y and going to maximum y
    // first.
    return std::array<Vector3, 4>{frame.MultiplyPoint({rect.XMin(), rect.YMin(), 0.0f}),
                                  frame.MultiplyPoint({rect.XMin(), rect.YMax(), 0.0f}),
                                  frame.MultiplyPoint({rect.XMax(), rect.YMax(), 0.0f}),
                                  frame.MultiplyPoint({rect.XMax(), rect.YMin(), 0.0f})};
}

namespace {

std::optional<Rect> ProjectedBounds(const std::array<Vector3, 4>& corners, const Camera& camera)
{
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        Vector3 screen = camera.WorldToScreenPoint(corners[i]);
        // One corner at or before the near plane rejects the whole element, as its projection
        // would not give usable bounds.
        if (screen.z <= camera.GetNearClip())
        {
            return std::nullopt;
        }
        // The first corner sets the bounds; starting from the zeros above would always stretch
        // them to the screen origin.
        minX = i == 0 ? screen.x : std::min(minX, screen.x);
        minY = i == 0 ? screen.y : std::min(minY, screen.y);
        maxX = i == 0 ? screen.x : std::max(maxX, screen.x);
        maxY = i == 0 ? screen.y : std::max(maxY, screen.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

std::optional<Rect> Canvas::GetScreenRect(const SceneObject& object)
{
    Canvas* canvas = FindCanvas(object);
    if (canvas == nullptr)
    {
        return std::nullopt;
    }
    if (canvas->IsWorldSpace())
    {
        Camera* camera = canvas->GetEventCamera();
        if (camera == nullptr)
        {
            return std::nullopt;
        }
        // The same camera serves as viewer and for the projection, so elements that face the
        // camera are measured as turned towards it.
        std::optional<std::array<Vector3, 4>> corners = GetWorldCorners(object, camera);
        return corners ? ProjectedBounds(*corners, *camera) : std::nullopt;
    }
    std::vector<const SceneObject*> chain = ChainBelow(object, *canvas);
    canvas->FitToScreen();
    const float scale = canvas->GetScaleFactor();
    // The root rectangle starts at the screen corner and not at the pivot, so an empty chain
    // yields the whole screen.
    Rect rect{0.0f, 0.0f, static_cast<float>(Screen::GetWidth()) / scale,
              static_cast<float>(Screen::GetHeight()) / scale};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        rect = ChildLayoutRect(rect, **it);
    }
    return Rect{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

}  // namespace Quorvane::Engine
