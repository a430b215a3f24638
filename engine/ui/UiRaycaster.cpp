#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"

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

// How far the element's placed ancestor (the nearest at or above it with a position of its own,
// else the canvas) lies from the camera: world-space elements are drawn far to near by it.
float PlacedDistance(const SceneObject& object, const Canvas& canvas, const Camera& camera)
{
    const SceneObject* placed = &object;
    while (placed != &canvas.GetSceneObject() &&
           placed->GetTransform().GetLocalPosition() == Vector3::Zero() &&
           placed->GetTransform().GetParent() != nullptr)
    {
        placed = &placed->GetTransform().GetParent()->GetSceneObject();
    }
    std::optional<std::array<Vector3, 4>> corners = Canvas::GetWorldCorners(*placed, &camera);
    if (!corners)
    {
        return 0.0f;
    }
    const Vector3 centre = ((*corners)[0] + (*corners)[2]) * 0.5f;
    return Vector3::Distance(centre, camera.GetTransform().GetPosition());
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
    // Outermost enabled canvases in drawing order: world-space ones (drawn with the cameras) under
    // screen-space ones, each kind in sort order (stable, so equal orders keep scene order).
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
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->IsWorldSpace() != b->IsWorldSpace())
        {
            return a->IsWorldSpace();
        }
        return a->GetSortOrder() < b->GetSortOrder();
    });

    // World-space hits are ordered as they are drawn: by canvas sort order, then far placed
    // elements before near ones, then hierarchy order; screen-space hits follow in canvas order.
    struct WorldHit
    {
        int order;
        float distance;
        SceneObject* object;
    };
    std::vector<WorldHit> worldHits;
    std::vector<SceneObject*> hits;
    for (Canvas* canvas : canvases)
    {
        std::vector<SceneObject*> order;
        CollectDrawOrder(canvas->GetSceneObject(), order);
        const Camera* camera = canvas->IsWorldSpace() ? canvas->GetEventCamera() : nullptr;
        for (SceneObject* object : order)
        {
            if (!IsPointerTarget(*object) || !UiGroup::AllowsPointer(*object))
            {
                continue;
            }
            std::optional<Rect> rect = Canvas::GetScreenRect(*object);
            if (!rect || !rect->Contains(screenPoint) || !RectMask::ShowsPoint(*object, screenPoint))
            {
                continue;
            }
            if (camera != nullptr)
            {
                worldHits.push_back(
                    {canvas->GetSortOrder(), PlacedDistance(*object, *canvas, *camera), object});
            }
            else
            {
                hits.push_back(object);
            }
        }
    }
    std::stable_sort(worldHits.begin(), worldHits.end(), [](const WorldHit& a, const WorldHit& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });
    std::vector<SceneObject*> all;
    all.reserve(worldHits.size() + hits.size());
    for (const WorldHit& hit : worldHits)
    {
        all.push_back(hit.object);
    }
    all.insert(all.end(), hits.begin(), hits.end());
    hits.swap(all);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

SceneObject* UiRaycaster::CastTop(const Scene& scene, Vector2 screenPoint)
{
    std::vector<SceneObject*> hits = CastAll(scene, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace Quorvane::Engine
