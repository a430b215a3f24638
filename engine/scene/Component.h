#pragma once
// A piece of behaviour or data attached to a scene object. The scene object owns its components;
// everything else refers to them through Ref<T>.

#include <vector>

#include "engine/scene/Object.h"

namespace Quorvane::Engine {

class SceneObject;
class Transform;

class Component : public Object
{
public:
    Component();
    ~Component() override;

    SceneObject& GetSceneObject() const { return *mSceneObject; }
    Transform& GetTransform() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Set when the component is scheduled for removal at the end of the frame.
    bool IsPendingDestroy() const { return mPendingDestroy; }

protected:
    // Called once the component is attached, before any lifecycle callback.
    virtual void OnAttached() {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* mSceneObject = nullptr;
    bool mPendingDestroy = false;
};

}  // namespace Quorvane::Engine
