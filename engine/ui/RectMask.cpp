/*
 * Decides whether a screen point is visible for an object by walking from it up to the root and
 * testing the rectangles of the enabled masks on the way.
 */
#include "engine/ui/RectMask.h"

#include <optional>

#include "engine/math/Rect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace Quorvane::Engine {

RectMask::RectMask() = default;
RectMask::~RectMask() = default;

bool RectMask::ShowsPoint(const SceneObject& object, Vector2 screenPoint)
{
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
    {
        const SceneObject& holder = t->GetSceneObject();
        const RectMask* mask = holder.GetComponent<RectMask>();
        if (mask == nullptr || !mask->IsEnabled())
        {
            continue;
        }
        const std::optional<Rect> rect = Canvas::GetScreenRect(holder);
        // Returning at the first miss makes nested masks act as their intersection without
        // computing it.
        if (!rect || !rect->Contains(screenPoint))
        {
            return false;
        }
    }
    return true;
}

}  // namespace Quorvane::Engine
