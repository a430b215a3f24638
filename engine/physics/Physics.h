#pragma once
// Ray casts against the enabled box colliders of active objects. A layer mask selects the
// colliders by their object's layer (bit 1 << layer); a maximum distance bounds the cast. Rays
// that start inside a box do not hit it. Without a scene argument the running player's scene
// is used (none: no hits).

#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Ray.h"

namespace Quorvane::Engine {

class BoxCollider;
class Scene;
class SceneObject;

struct RaycastHit
{
    BoxCollider* collider = nullptr;
    SceneObject* object = nullptr;
    Vector3 point;
    Vector3 normal;  // the hit face's outward normal in the world
    float distance = 0.0f;
};

class Physics
{
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance, written to `hit`; false (hit untouched) when none.
    static bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Scene& scene, const Ray& ray,
                                              float maxDistance = kInfinity, int layerMask = kAllLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers);

    // The distance at which the ray enters the collider's box, when it does.
    static bool IntersectBox(const BoxCollider& box, const Ray& ray, RaycastHit& hit);
};

}  // namespace Quorvane::Engine
