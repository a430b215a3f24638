#include "engine/ui/Canvas.h"

#include <vector>

#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectLayout.h"

namespace Quorvane::Engine {

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::FitToScreen()
{
    RectLayout* rect = GetSceneObject().GetComponent<RectLayout>();
    if (rect == nullptr)
    {
        rect = GetSceneObject().AddComponent<RectLayout>();
    }
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(Vector2::Zero());
    rect->SetSizeDelta({static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())});
}

Canvas* Canvas::FindCanvas(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

namespace {

Rect ChildRect(const Rect& parent, const RectLayout& layout, Vector3 scale)
{
    Vector2 anchorMin = parent.Min() + Vector2{parent.width * layout.GetAnchorMin().x,
                                               parent.height * layout.GetAnchorMin().y};
    Vector2 anchorMax = parent.Min() + Vector2{parent.width * layout.GetAnchorMax().x,
                                               parent.height * layout.GetAnchorMax().y};
    Vector2 size = anchorMax - anchorMin + layout.GetSizeDelta();
    Vector2 pivot = layout.GetPivot();
    Vector2 pivotPoint =
        anchorMin + Vector2{(anchorMax.x - anchorMin.x) * pivot.x, (anchorMax.y - anchorMin.y) * pivot.y} +
        layout.GetAnchoredPosition();
    size = {size.x * scale.x, size.y * scale.y};
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

}  // namespace

std::optional<Rect> Canvas::GetScreenRect(const SceneObject& object)
{
    Canvas* canvas = FindCanvas(object);
    if (canvas == nullptr)
    {
        return std::nullopt;
    }
    // The chain from below the canvas down to the object.
    std::vector<const SceneObject*> chain;
    for (const Transform* t = &object.GetTransform();
         t != nullptr && &t->GetSceneObject() != &canvas->GetSceneObject(); t = t->GetParent())
    {
        chain.push_back(&t->GetSceneObject());
    }
    canvas->FitToScreen();
    Rect rect{0.0f, 0.0f, static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        if (const RectLayout* layout = (*it)->GetComponent<RectLayout>())
        {
            rect = ChildRect(rect, *layout, (*it)->GetTransform().GetLocalScale());
        }
    }
    return rect;
}

}  // namespace Quorvane::Engine
