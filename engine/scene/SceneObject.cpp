/*
 * Builds a scene object around its transform, attaches and drops components, and keeps the
 * active-in-hierarchy flag in step with the ancestors. SetActive and Transform::SetParent both end
 * in OnHierarchyChanged, which works out the flag for this object and lets ApplyActiveInHierarchy
 * carry it down the subtree. Behaviour callbacks run from Attach and ApplyActiveInHierarchy,
 * through Scene::Guard, with Awake ahead of OnEnable. Callbacks may change the scene, so the
 * activation loops walk Ref snapshots and check each entry again before using it.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace Quorvane::Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : Object(std::move(name)), mScene(&scene)
{
    // The transform is put in by hand rather than through Attach, so OnAttached is not called for
    // it. It takes slot 0, and mTransform is usable from here on.
    auto transform = std::make_unique<Transform>();
    mTransform = transform.get();
    mTransform->mSceneObject = this;
    mTransform->SetName(GetName());
    mComponents.push_back(std::move(transform));
}

SceneObject::~SceneObject()
{
    // Marked first, so the object already counts as destroyed while the destructors of its
    // components run.
    MarkDestroyed();
    // Components go in reverse order of adding; the transform, added first, goes last.
    while (!mComponents.empty())
    {
        // Popping one at a time fixes the order, which the vector's own destructor does not
        // promise.
        mComponents.pop_back();
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->mSceneObject = this;
    raw->SetName(GetName());
    mComponents.push_back(std::move(component));
    // The owner, the name and the slot in the list are set before this call, so OnAttached can
    // already look up sibling components.
    raw->OnAttached();
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw))
    {
        mScene->RegisterBehaviour(behaviour);
        // On an inactive object both callbacks wait until ApplyActiveInHierarchy turns it active.
        if (mActiveInHierarchy)
        {
            Scene::Guard("Awake", [behaviour] { behaviour->RunAwake(); });
            if (behaviour->IsEnabled() && !behaviour->IsDestroyed())
            {
                Scene::Guard("OnEnable", [behaviour] { behaviour->RunEnable(); });
            }
        }
    }
}

void SceneObject::SetActive(bool active)
{
    if (mActiveSelf == active)
    {
        return;
    }
    mActiveSelf = active;
    OnHierarchyChanged();
}

void SceneObject::OnHierarchyChanged()
{
    // A root counts as having an active parent. An object with its own flag on under an inactive
    // parent gets true && false, so it stays inactive.
    Transform* parent = mTransform->GetParent();
    bool parentActive = parent == nullptr || parent->GetSceneObject().IsActiveInHierarchy();
    ApplyActiveInHierarchy(mActiveSelf && parentActive);
}

void SceneObject::ApplyActiveInHierarchy(bool active)
{
    if (mActiveInHierarchy != active)
    {
        // Set before the callbacks, so they read the new state and a nested SetActive can be
        // noticed by the loop below.
        mActiveInHierarchy = active;
        // Snapshot: a callback may add or remove components.
        std::vector<Ref<Behaviour>> behaviours;
        for (const auto& component : mComponents)
        {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            {
                behaviours.emplace_back(behaviour);
            }
        }
        for (const Ref<Behaviour>& ref : behaviours)
        {
            Behaviour* behaviour = ref.Get();
            // If the first Awake calls SetActive(false), the nested call has already handled the
            // whole list, and the outer loop skips the remaining entries.
            if (behaviour == nullptr || behaviour->IsPendingDestroy() || mActiveInHierarchy != active)
            {
                continue;
            }
            if (active)
            {
                Scene::Guard("Awake", [behaviour] { behaviour->RunAwake(); });
                // Awake may have destroyed or disabled the behaviour, so both are checked again
                // before OnEnable.
                if (ref && behaviour->IsEnabled())
                {
                    Scene::Guard("OnEnable", [behaviour] { behaviour->RunEnable(); });
                }
            }
            else
            {
                behaviour->StopAllTasks();
                Scene::Guard("OnDisable", [behaviour] { behaviour->RunDisable(); });
            }
        }
    }
    // Children are visited even when this object's flag did not change. Each gets its own flag
    // combined with the current one here, which a callback may have flipped.
    std::vector<Ref<SceneObject>> children;
    for (Transform* child : mTransform->GetChildren())
    {
        children.emplace_back(&child->GetSceneObject());
    }
    for (const Ref<SceneObject>& child : children)
    {
        if (child)
        {
            child->ApplyActiveInHierarchy(child->mActiveSelf && mActiveInHierarchy);
        }
    }
}

void SceneObject::RemoveComponent(Component* component)
{
    auto it = std::find_if(mComponents.begin(), mComponents.end(),
                           [component](const auto& owned) { return owned.get() == component; });
    if (it != mComponents.end())
    {
        // Ownership moves to a local first, so the component is destroyed after its slot is gone
        // and its destructor sees a list without it. A pointer not in the list is ignored.
        std::unique_ptr<Component> owned = std::move(*it);
        mComponents.erase(it);
    }
}

std::string SceneObject::GetPath() const
{
    std::string path = GetName();
    // Builds from the leaf up by inserting in front: "Back", then "Preview/Back", then
    // "Canvas/Preview/Back".
    for (const Transform* t = mTransform->GetParent(); t != nullptr; t = t->GetParent())
    {
        path.insert(0, 1, '/');
        path.insert(0, t->GetSceneObject().GetName());
    }
    return path;
}

}  // namespace Quorvane::Engine
