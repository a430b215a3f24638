/*
 * Runs the stored factory to build a copy, unless the template is destroyed or empty.
 */
#include "engine/runtime/Prefab.h"

#include "engine/scene/Scene.h"

namespace Quorvane::Engine {

SceneObject* Prefab::Instantiate(Scene& scene, Transform* parent) const
{
    if (IsDestroyed() || !mFactory)
    {
        return nullptr;
    }
    return mFactory(scene, parent);
}

}  // namespace Quorvane::Engine
