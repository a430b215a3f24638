/*
 * Holds the components of one object and answers typed queries over them, on the object itself,
 * down through its children or up through its parents. The queries match by dynamic_cast in the
 * order of adding, so a base class or interface finds derived components, and they pass over
 * components pending destruction. Walks up and down follow the Transform links, since the
 * hierarchy is stored there and not here. Adding a component goes through Attach, which may run
 * its first callbacks before AddComponent returns.
 */
#pragma once
// An object in the scene: a name, an active flag, a layer, a Transform and a list of components
// it owns. The Scene owns scene objects; everything else refers to them through Ref<T>.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Quorvane::Engine {

// Only declared, because Scene.h includes this header; the .cpp includes the full class.
class Scene;

class SceneObject : public Object
{
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& GetScene() const { return *mScene; }
    Transform& GetTransform() const { return *mTransform; }

    // Adds a component; it wakes at once when the object is active in the hierarchy.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, which leaves the unique_ptr empty. The returned pointer does not
        // own the component; the object does.
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // The first match wins. The transform sits in slot 0, so asking for Component itself yields
    // the transform. Returns null when nothing matches.
    template <typename T>
    T* GetComponent() const
    {
        for (const auto& component : mComponents)
        {
            if (auto* typed = dynamic_cast<T*>(component.get());
                typed != nullptr && !component->IsPendingDestroy())
            {
                return typed;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& component : mComponents)
        {
            if (auto* typed = dynamic_cast<T*>(component.get());
                typed != nullptr && !component->IsPendingDestroy())
            {
                found.push_back(typed);
            }
        }
        return found;
    }

    // Depth first, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        // An inactive object ends the search of its whole branch, as nothing below it can be
        // active in the hierarchy either.
        if (!includeInactive && !IsActiveInHierarchy())
        {
            return nullptr;
        }
        if (T* own = GetComponent<T>())
        {
            return own;
        }
        for (Transform* child : mTransform->GetChildren())
        {
            if (T* found = child->GetSceneObject().GetComponentInChildren<T>(includeInactive))
            {
                return found;
            }
        }
        return nullptr;
    }

    // Same order and same cut at inactive objects as GetComponentInChildren, but gathers every
    // match into a list of its own.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    // Starts at this object and climbs to the root, returning the nearest match. Active flags are
    // not looked at.
    template <typename T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = mTransform; t != nullptr; t = t->GetParent())
        {
            if (T* found = t->GetSceneObject().GetComponent<T>())
            {
                return found;
            }
        }
        return nullptr;
    }

    // The raw list, which unlike the queries still holds components pending destruction.
    const std::vector<std::unique_ptr<Component>>& GetComponentList() const { return mComponents; }

    // Changes only the object's own flag; whether it becomes active also depends on its ancestors.
    void SetActive(bool active);
    bool IsActiveSelf() const { return mActiveSelf; }
    bool IsActiveInHierarchy() const { return mActiveInHierarchy; }

    int GetLayer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    // A persistent object survives a scene change.
    bool IsPersistent() const { return mPersistent; }
    void SetPersistent(bool persistent) { mPersistent = persistent; }

    bool IsPendingDestroy() const { return mPendingDestroy; }
    // Names from the root down, joined with "/".
    std::string GetPath() const;

private:
    friend class Scene;
    friend class Transform;
    friend class Behaviour;

    void Attach(std::unique_ptr<Component> component);
    // Re-derives the active-in-hierarchy flag of this subtree, waking, enabling or disabling.
    void OnHierarchyChanged();
    // The caller passes this object's own flag combined with its parent's; the children are worked
    // out from the result.
    void ApplyActiveInHierarchy(bool active);
    void RemoveComponent(Component* component);

    // One vector is passed down the recursion, so results land in depth-first order without
    // merging lists.
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !IsActiveInHierarchy())
        {
            return;
        }
        for (T* own : GetComponents<T>())
        {
            found.push_back(own);
        }
        for (Transform* child : mTransform->GetChildren())
        {
            child->GetSceneObject().CollectInChildren(found, includeInactive);
        }
    }

    Scene* mScene;
    // Points into mComponents and owns nothing. It is set in the constructor and used without null
    // checks.
    Transform* mTransform = nullptr;
    // Order of adding, which decides both which match a query returns first and the order of
    // destruction.
    std::vector<std::unique_ptr<Component>> mComponents;
    bool mActiveSelf = true;
    // Cached result of mActiveSelf and all ancestors' flags. It must be derived again whenever a
    // flag or the parent changes, which OnHierarchyChanged does.
    bool mActiveInHierarchy = true;
    int mLayer = 0;
    bool mPersistent = false;
    bool mPendingDestroy = false;
};

// The lookups of Component are defined here because they need the complete SceneObject. They
// forward to the owning object, so the component must already be attached.
template <typename T>
T* Component::GetComponent() const
{
    return mSceneObject->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return mSceneObject->GetComponentInChildren<T>(includeInactive);
}

template <typename T>
T* Component::GetComponentInParent() const
{
    return mSceneObject->GetComponentInParent<T>();
}

}  // namespace Quorvane::Engine
