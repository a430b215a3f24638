#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"

namespace Quorvane::Engine {

namespace {

void CollectDrawOrder(SceneObject& object, std::vector<SceneObject*>& order)
{
    if (!object.IsActiveInHierarchy())
    {
        return;
    }
    order.push_back(&object);
    for (Transform* child : object.GetTransform().GetChildren())
    {
        CollectDrawOrder(child->GetSceneObject(), order);
    }
}

}  // namespace

bool UiRaycaster::IsPointerTarget(const SceneObject& object)
{
    if (!object.IsActiveInHierarchy())
    {
        return false;
    }
    for (const Image* image : object.GetComponents<Image>())
    {
        if (image->IsEnabled() && image->IsPointerTarget())
        {
            return true;
        }
    }
    for (const TextLabel* label : object.GetComponents<TextLabel>())
    {
        if (label->IsEnabled() && label->IsPointerTarget())
        {
            return true;
        }
    }
    return false;
}

std::vector<SceneObject*> UiRaycaster::CastAll(const Scene& scene, Vector2 screenPoint)
{
    // Outermost enabled canvases, drawn in sort order (stable, so equal orders keep scene order).
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : scene.FindComponents<Canvas>())
    {
        Transform* parent = canvas->GetTransform().GetParent();
        bool nested = parent != nullptr && Canvas::FindCanvas(parent->GetSceneObject()) != nullptr;
        if (canvas->IsEnabled() && !nested)
        {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->GetSortOrder() < b->GetSortOrder(); });

    std::vector<SceneObject*> hits;
    for (Canvas* canvas : canvases)
    {
        std::vector<SceneObject*> order;
        CollectDrawOrder(canvas->GetSceneObject(), order);
        for (SceneObject* object : order)
        {
            if (!IsPointerTarget(*object) || !UiGroup::AllowsPointer(*object))
            {
                continue;
            }
            std::optional<Rect> rect = Canvas::GetScreenRect(*object);
            if (rect && rect->Contains(screenPoint) && RectMask::ShowsPoint(*object, screenPoint))
            {
                hits.push_back(object);
            }
        }
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

SceneObject* UiRaycaster::CastTop(const Scene& scene, Vector2 screenPoint)
{
    std::vector<SceneObject*> hits = CastAll(scene, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace Quorvane::Engine
