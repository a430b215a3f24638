#pragma once
// Finds the interface elements under a screen point: every active element with an enabled image
// or text label that catches pointer hits, lying under an enabled canvas, not in a group that
// stops hits, whose rectangle holds the point and which no mask hides there. The topmost comes
// first, as the interface renderer draws them: screen-space canvases over world-space ones, each
// kind by sort order; inside a screen canvas what is later in the hierarchy lies on top, inside
// world canvases nearer placed elements (badges) lie over farther ones.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Scene.h"

namespace Quorvane::Engine {

class UiRaycaster
{
public:
    static std::vector<SceneObject*> CastAll(const Scene& scene, Vector2 screenPoint);
    // The topmost element under the point, or none.
    static SceneObject* CastTop(const Scene& scene, Vector2 screenPoint);
    // Whether this object by itself catches hits (ignoring where it lies).
    static bool IsPointerTarget(const SceneObject& object);
};

}  // namespace Quorvane::Engine
