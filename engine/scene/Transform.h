#pragma once
// Position, rotation and scale of a scene object, relative to its parent's transform. Children
// are kept in sibling order; world values are derived from the parent chain on request.

#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Quorvane::Engine {

enum class Space
{
    World,
    Self,
};

class Transform : public Component
{
public:
    Transform();
    ~Transform() override;

    // Hierarchy.
    Transform* GetParent() const { return mParent; }
    // keepWorld: the world position, rotation and scale stay; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& GetChildren() const { return mChildren; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* GetRoot();
    bool IsChildOf(const Transform* ancestor) const;
    // Child by name, or by a path of names joined with "/".
    Transform* Find(std::string_view path) const;

    // Local values.
    Vector3 GetLocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(Vector3 position) { mLocalPosition = position; }
    Quaternion GetLocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(Quaternion rotation) { mLocalRotation = rotation.Normalized(); }
    Vector3 GetLocalEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { mLocalRotation = Quaternion::Euler(degrees); }
    Vector3 GetLocalScale() const { return mLocalScale; }
    void SetLocalScale(Vector3 scale) { mLocalScale = scale; }

    // World values.
    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World scale as the product of the chain's local scales (exact without skewing rotations).
    Vector3 GetLossyScale() const;

    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }
    void SetForward(Vector3 forward) { SetRotation(Quaternion::LookRotation(forward)); }

    Matrix4x4 GetLocalToWorldMatrix() const;
    Matrix4x4 GetWorldToLocalMatrix() const { return GetLocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 point) const { return GetLocalToWorldMatrix().MultiplyPoint(point); }
    Vector3 InverseTransformPoint(Vector3 point) const
    {
        return GetWorldToLocalMatrix().MultiplyPoint(point);
    }
    Vector3 TransformDirection(Vector3 direction) const { return GetRotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const
    {
        return Quaternion::Inverse(GetRotation()) * direction;
    }

    // Motion.
    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

private:
    friend class SceneObject;
    friend class Scene;
    void DetachFromParent();

    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale = Vector3::One();
};

}  // namespace Quorvane::Engine
