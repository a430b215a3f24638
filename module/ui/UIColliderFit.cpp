/*
 * Turns the element's world corners into its local space and sets the box collider's centre, width
 * and height from them, keeping the depth.
 */
#include "module/ui/UIColliderFit.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace Quorvane::Module::UI {

using namespace Engine;

bool UIColliderFit::Fit()
{
    auto* collider = GetSceneObject().GetComponent<BoxCollider>();
    if (collider == nullptr)
    {
        return false;
    }
    auto corners = Canvas::GetWorldCorners(GetSceneObject(), nullptr);
    if (!corners)
    {
        return false;
    }
    const Transform& transform = GetTransform();
    // Collider centre and size are local values, so world corners cannot be used directly.
    const Vector3 lowerLeft = transform.InverseTransformPoint((*corners)[0]);
    const Vector3 upperLeft = transform.InverseTransformPoint((*corners)[1]);
    const Vector3 upperRight = transform.InverseTransformPoint((*corners)[2]);
    const Vector3 depth = collider->GetSize();
    // Opposite corners average to the middle: (0, 0, 0) and (4, 2, 0) give (2, 1, 0), with width 4
    // and height 2.
    collider->SetCenter((lowerLeft + upperRight) * 0.5f);
    collider->SetSize({(upperRight - upperLeft).Magnitude(), (upperLeft - lowerLeft).Magnitude(), depth.z});
    return true;
}

}  // namespace Quorvane::Module::UI
