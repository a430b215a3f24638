/*
 * Casts rays by testing each box collider of a scene in the box's own local space. IntersectBox
 * clips the ray against three pairs of parallel faces; RaycastAll filters by activity, layer and
 * distance, then sorts what is left. Raycast takes the first of those, so a single-hit cast still
 * tests the whole scene.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Quorvane::Engine {

namespace {

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// A zero scale on one axis flattens the box and leaves its matrix without the inverse that
// IntersectBox needs.
bool HasVolume(const Transform& transform)
{
    Vector3 scale = transform.GetLossyScale();
    return scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
}

}  // namespace

bool Physics::IntersectBox(const BoxCollider& box, const Ray& ray, RaycastHit& hit)
{
    const Transform& transform = box.GetTransform();
    if (ray.direction == Vector3::Zero() || !HasVolume(transform))
    {
        return false;
    }
    Matrix4x4 worldToLocal = transform.GetWorldToLocalMatrix();
    Vector3 origin = worldToLocal.MultiplyPoint(ray.origin);
    Vector3 direction = worldToLocal.MultiplyVector(ray.direction);
    Vector3 half{std::fabs(box.GetSize().x) * 0.5f, std::fabs(box.GetSize().y) * 0.5f,
                 std::fabs(box.GetSize().z) * 0.5f};
    // Only a box with all three sizes zero is refused here; a flat one, such as 1 x 1 x 0, can
    // still be hit.
    if (half == Vector3::Zero())
    {
        return false;  // a box of no size is nothing to hit (a closed card's, for one)
    }
    Vector3 low = box.GetCenter() - half;
    Vector3 high = box.GetCenter() + half;
    // The local ray is the world ray under an affine map, so its parameter is the world distance.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        float o = Axis(origin, axis);
        float d = Axis(direction, axis);
        float lo = Axis(low, axis);
        float hi = Axis(high, axis);
        // The ray runs parallel to this pair of faces, so there is nothing to divide by: it lies
        // between them all the way or misses.
        if (std::fabs(d) < 1e-12f)
        {
            if (o < lo || o > hi)
            {
                return false;
            }
            continue;
        }
        // With o = -5, d = 1 and faces at -0.5 and 0.5, t0 is 4.5 and t1 is 5.5: the low face is
        // entered first and its normal points to -1. A negative d reverses the order, hence the
        // swap and the flipped sign.
        float t0 = (lo - o) / d;
        float t1 = (hi - o) / d;
        float sign = -1.0f;
        if (t0 > t1)
        {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // The ray is in the box only after entering every pair of faces and before leaving one, so
        // the latest entry and the earliest exit count.
        if (t0 > enter)
        {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave)
        {
            return false;
        }
    }
    if (enterAxis < 0 || enter < 0.0f)
    {
        return false;  // starts inside (or the box lies behind)
    }
    Vector3 localNormal{enterAxis == 0 ? enterSign : 0.0f, enterAxis == 1 ? enterSign : 0.0f,
                        enterAxis == 2 ? enterSign : 0.0f};
    hit.collider = const_cast<BoxCollider*>(&box);
    hit.object = &box.GetSceneObject();
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    // The inverse transpose keeps the normal perpendicular to its face under uneven scale.
    hit.normal = worldToLocal.Transposed().MultiplyVector(localNormal).Normalized();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Scene& scene, const Ray& ray, float maxDistance,
                                            int layerMask)
{
    std::vector<RaycastHit> hits;
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f))
    {
        return hits;
    }
    for (BoxCollider* box : scene.FindComponents<BoxCollider>())
    {
        const SceneObject& object = box->GetSceneObject();
        const int layer = object.GetLayer();
        // The range test comes first because shifting by a negative count or by 32 is undefined.
        const bool inMask = layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
        RaycastHit hit;
        if (box->IsActiveAndEnabled() && inMask && IntersectBox(*box, ray, hit) &&
            hit.distance <= maxDistance)
        {
            hits.push_back(hit);
        }
    }
    // Stable, so hits at equal distances keep the order in which the scene listed them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask)
{
    if (!Player::HasCurrent())
    {
        return {};
    }
    return RaycastAll(Player::Current().GetScene(), ray, maxDistance, layerMask);
}

bool Physics::Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask)
{
    std::vector<RaycastHit> hits = RaycastAll(scene, ray, maxDistance, layerMask);
    if (hits.empty())
    {
        return false;
    }
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask)
{
    if (!Player::HasCurrent())
    {
        return false;
    }
    return Raycast(Player::Current().GetScene(), ray, hit, maxDistance, layerMask);
}

}  // namespace Quorvane::Engine
