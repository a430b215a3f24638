/*
 * Maintains the parent and child links and converts between local and world values. Only local
 * values are stored; world getters recurse up the parent chain on each call, and world setters
 * convert into the parent's space before storing. A link is held on both sides, mParent here and
 * mChildren in the parent, while objects without a parent are listed by the scene instead.
 * SetParent keeps these in step and then has the scene object derive its active state again.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Engine {

Transform::Transform() = default;

Transform::~Transform()
{
    // Both sides of the links are cleared, so neither the parent's list nor a child's mParent is
    // left pointing at this transform.
    DetachFromParent();
    for (Transform* child : mChildren)
    {
        child->mParent = nullptr;
    }
}

// An index out of range gives null instead of failing.
Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
    {
        return nullptr;
    }
    return mChildren[static_cast<std::size_t>(index)];
}

void Transform::DetachFromParent()
{
    if (mParent != nullptr)
    {
        std::erase(mParent->mChildren, this);
        mParent = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld)
{
    // Setting the same parent does nothing. Moving under itself or a descendant is refused,
    // because the cycle would make every walk up the parents endless.
    if (parent == mParent || parent == this || (parent != nullptr && parent->IsChildOf(this)))
    {
        return;
    }
    // Read before relinking, since these values come from the current parent chain.
    Vector3 worldPosition = GetPosition();
    Quaternion worldRotation = GetRotation();
    Vector3 worldScale = GetLossyScale();

    Scene& scene = GetSceneObject().GetScene();
    // Must run while mParent still tells whether this was a root.
    if (mParent == nullptr)
    {
        scene.RemoveRoot(&GetSceneObject());
    }
    DetachFromParent();
    mParent = parent;
    if (parent != nullptr)
    {
        parent->mChildren.push_back(this);
    }
    else
    {
        scene.AddRoot(&GetSceneObject());
    }
    if (keepWorld)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // The local scale is the wanted world scale divided by the parent's, per axis: world 2
        // under a parent of 4 gives 0.5. An axis where the parent has scale 0 keeps the world
        // value, which avoids dividing by zero.
        Vector3 parentScale = parent != nullptr ? parent->GetLossyScale() : Vector3::One();
        auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        mLocalScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
    }
    // Done last, so callbacks it triggers see the new parent and the final local values.
    GetSceneObject().OnHierarchyChanged();
}

int Transform::GetSiblingIndex() const
{
    if (mParent == nullptr)
    {
        return GetSceneObject().GetScene().GetRootIndex(&GetSceneObject());
    }
    auto it = std::find(mParent->mChildren.begin(), mParent->mChildren.end(), this);
    return static_cast<int>(it - mParent->mChildren.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (mParent == nullptr)
    {
        GetSceneObject().GetScene().SetRootIndex(&GetSceneObject(), index);
        return;
    }
    auto& siblings = mParent->mChildren;
    // Removed before clamping, so the index means the final position. Moving A to 2 in A, B, C
    // leaves B, C, and inserting at 2 gives B, C, A. Negative values go to the front, large ones
    // to the end.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    // A child passes the full count, one more than its last possible position, and SetSiblingIndex
    // clamps it: with three siblings 3 becomes 2.
    SetSiblingIndex(mParent == nullptr ? 1 << 30 : static_cast<int>(mParent->mChildren.size()));
}

Transform* Transform::GetRoot()
{
    Transform* t = this;
    while (t->mParent != nullptr)
    {
        t = t->mParent;
    }
    return t;
}

// A transform counts as a child of itself, as the walk starts at this.
bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->mParent)
    {
        if (t == ancestor)
        {
            return true;
        }
    }
    return false;
}

// Matches direct children only, one name per level, whether active or not. "Preview/Back" splits
// into head "Preview" and rest "Back".
Transform* Transform::Find(std::string_view path) const
{
    std::string_view head = path;
    std::string_view rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos)
    {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (Transform* child : mChildren)
    {
        if (child->GetSceneObject().GetName() == head)
        {
            if (rest.empty())
            {
                return child;
            }
            // If the rest is not found below this child, the loop goes on to later siblings of the
            // same name.
            if (Transform* found = child->Find(rest))
            {
                return found;
            }
        }
    }
    return nullptr;
}

Vector3 Transform::GetPosition() const
{
    return mParent == nullptr ? mLocalPosition : mParent->TransformPoint(mLocalPosition);
}

void Transform::SetPosition(Vector3 position)
{
    mLocalPosition = mParent == nullptr ? position : mParent->InverseTransformPoint(position);
}

Quaternion Transform::GetRotation() const
{
    // Normalized at each level, so rounding errors do not build up along the chain.
    return mParent == nullptr ? mLocalRotation : (mParent->GetRotation() * mLocalRotation).Normalized();
}

void Transform::SetRotation(Quaternion rotation)
{
    // Undoes the parent's rotation from the left, so that GetRotation, which multiplies by it
    // again, returns the requested rotation.
    mLocalRotation = mParent == nullptr
                         ? rotation.Normalized()
                         : (Quaternion::Inverse(mParent->GetRotation()) * rotation).Normalized();
}

Vector3 Transform::GetLossyScale() const
{
    return mParent == nullptr ? mLocalScale : Vector3::Scale(mParent->GetLossyScale(), mLocalScale);
}

Matrix4x4 Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4 local = Matrix4x4::TRS(mLocalPosition, mLocalRotation, mLocalScale);
    // The parent's matrix stands on the left, so a point passes through the local transform first
    // and then up the chain.
    return mParent == nullptr ? local : mParent->GetLocalToWorldMatrix() * local;
}

void Transform::Translate(Vector3 offset, Space space)
{
    // TransformDirection applies rotation alone, so a Self offset follows the object's own axes
    // but keeps its length whatever the scale.
    SetPosition(GetPosition() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space)
{
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self)
    {
        // Multiplying on the right turns about the object's own axes and needs no parent; the
        // world case multiplies on the left.
        mLocalRotation = (mLocalRotation * delta).Normalized();
    }
    else
    {
        SetRotation(delta * GetRotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees)
{
    Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point, then adds the point back: at (1, 0, 0), 180 degrees about
    // the Y axis through the origin leads to (-1, 0, 0). The same delta then turns the object
    // itself.
    SetPosition(point + delta * (GetPosition() - point));
    SetRotation(delta * GetRotation());
}

void Transform::LookAt(Vector3 target, Vector3 up)
{
    Vector3 forward = target - GetPosition();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (forward.SqrMagnitude() > 0.0f)
    {
        SetRotation(Quaternion::LookRotation(forward, up));
    }
}

}  // namespace Quorvane::Engine
