/*
 * Owns the scene objects in mObjects and keeps raw pointers to the parentless ones in mRoots and
 * to registered behaviours in mBehaviours. Lifecycle passes walk a snapshot of the behaviours, run
 * each callback through Guard, and update only those that RunStarts has already started. Destroy
 * merely marks and queues; FlushDestroys later runs the last callbacks and frees the memory.
 * Callbacks may create or destroy objects at any point, so loops around them hold Refs or indexes,
 * and raw pointers are unregistered before their targets are freed.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/runtime/Contract.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

// Keeps an exception from one callback from ending the whole pass: it is logged with the phase
// name and the caller goes on to the next behaviour.
void Scene::Guard(const char* phase, const std::function<void()>& callback)
{
    try
    {
        callback();
    }
    catch (const std::exception& error)
    {
        Log::Error(std::string("[Scene] ") + phase + " failed: " + error.what());
    }
    catch (...)
    {
        Log::Error(std::string("[Scene] ") + phase + " failed with an unknown error");
    }
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent)
{
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    // The scene owns the object whether or not it has a parent; mRoots and the hierarchy only
    // point to it.
    mObjects.emplace(raw, std::move(object));
    if (parent != nullptr)
    {
        raw->GetTransform().SetParent(parent, false);
    }
    else
    {
        AddRoot(raw);
    }
    return raw;
}

SceneObject* Scene::FindIn(const std::vector<SceneObject*>& candidates, std::string_view path,
                           bool includeInactive)
{
    std::string_view head = path;
    std::string_view rest;
    // Splits at the first slash: "Panel/List/Item" gives head "Panel" and rest "List/Item", which
    // the recursion splits again among the children.
    if (auto slash = path.find('/'); slash != std::string_view::npos)
    {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (SceneObject* candidate : candidates)
    {
        if (candidate->GetName() != head || candidate->IsPendingDestroy())
        {
            continue;
        }
        if (!includeInactive && !candidate->IsActiveInHierarchy())
        {
            continue;
        }
        if (rest.empty())
        {
            return candidate;
        }
        std::vector<SceneObject*> children;
        for (Transform* child : candidate->GetTransform().GetChildren())
        {
            children.push_back(&child->GetSceneObject());
        }
        // A failed search below one candidate does not end the lookup: a later sibling with the
        // same name may still hold the rest of the path.
        if (SceneObject* found = FindIn(children, rest, includeInactive))
        {
            return found;
        }
    }
    return nullptr;
}

namespace {

// A name, or names joined by single slashes: no empty name anywhere.
bool IsWellFormedPath(std::string_view path)
{
    // An ending slash would leave FindIn an empty rest, so "Panel/" would match Panel itself;
    // "Panel//Item" would look for a child with an empty name.
    return !path.empty() && !path.starts_with('/') && !path.ends_with('/') &&
           path.find("//") == std::string_view::npos;
}

}  // namespace

SceneObject* Scene::FindAnywhere(std::string_view nameOrPath, bool includeInactive) const
{
    if (nameOrPath.find('/') != std::string_view::npos)
    {
        // A path is anchored: its first name must be that of a root object.
        return FindIn(mRoots, nameOrPath, includeInactive);
    }
    // A plain name matches an object anywhere in the hierarchy, breadth first from the roots.
    std::vector<SceneObject*> pending(mRoots.begin(), mRoots.end());
    // The vector serves as the queue and grows inside the loop, so it is walked by index;
    // iterators would not survive a reallocation.
    for (std::size_t i = 0; i < pending.size(); ++i)
    {
        SceneObject* object = pending[i];
        if ((!includeInactive && !object->IsActiveInHierarchy()) || object->IsPendingDestroy())
        {
            // Skipping here also leaves out everything below the object, since its children are
            // never queued.
            continue;
        }
        if (object->GetName() == nameOrPath)
        {
            return object;
        }
        for (Transform* child : object->GetTransform().GetChildren())
        {
            pending.push_back(&child->GetSceneObject());
        }
    }
    return nullptr;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const
{
    QUORVANE_EXPECT(IsWellFormedPath(nameOrPath), nullptr);
    return FindAnywhere(nameOrPath, false);
}

SceneObject* Scene::FindIncludingInactive(std::string_view nameOrPath) const
{
    QUORVANE_EXPECT(IsWellFormedPath(nameOrPath), nullptr);
    return FindAnywhere(nameOrPath, true);
}

int Scene::GetRootIndex(const SceneObject* object) const
{
    auto it = std::find(mRoots.begin(), mRoots.end(), object);
    return it == mRoots.end() ? -1 : static_cast<int>(it - mRoots.begin());
}

void Scene::SetRootIndex(SceneObject* object, int index)
{
    // Removing first makes the index count among the other roots. With A, B, C, moving A to 2
    // leaves B, C and then gives B, C, A; an index of 9 is clamped to the same place.
    RemoveRoot(object);
    index = std::clamp(index, 0, static_cast<int>(mRoots.size()));
    mRoots.insert(mRoots.begin() + index, object);
}

void Scene::AddRoot(SceneObject* object)
{
    if (std::find(mRoots.begin(), mRoots.end(), object) == mRoots.end())
    {
        mRoots.push_back(object);
    }
}

void Scene::RemoveRoot(SceneObject* object) { std::erase(mRoots, object); }

// Registration order is the order in which the lifecycle passes call the behaviours.
void Scene::RegisterBehaviour(Behaviour* behaviour) { mBehaviours.push_back(behaviour); }

void Scene::UnregisterBehaviour(Behaviour* behaviour) { std::erase(mBehaviours, behaviour); }

void Scene::Destroy(Object* object)
{
    if (object == nullptr || object->IsDestroyed())
    {
        return;
    }
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
    {
        // An object whose ancestor is already marked carries the flag too, so it is not queued
        // again and is freed along with that ancestor.
        if (sceneObject->mPendingDestroy)
        {
            return;
        }
        MarkPendingDestroy(sceneObject);
    }
    else if (auto* component = dynamic_cast<Component*>(object))
    {
        if (dynamic_cast<Transform*>(component) != nullptr)
        {
            Log::Error("[Scene] A transform cannot be destroyed on its own; destroy its scene object");
            return;
        }
        if (component->mPendingDestroy)
        {
            return;
        }
        // Set before the tasks stop, so that StartTask refuses a new one begun while they are
        // being torn down.
        component->mPendingDestroy = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component))
        {
            behaviour->StopAllTasks();
        }
    }
    mPendingDestroys.emplace_back(object);
}

void Scene::MarkPendingDestroy(SceneObject* object)
{
    // From the request on, the subtree gets no more updates and its tasks stop.
    object->mPendingDestroy = true;
    for (Behaviour* behaviour : object->GetComponents<Behaviour>())
    {
        behaviour->StopAllTasks();
    }
    for (Transform* child : object->GetTransform().GetChildren())
    {
        MarkPendingDestroy(&child->GetSceneObject());
    }
}

// Runs the last callbacks and frees the object before returning, so raw pointers to it are invalid
// afterwards. A transform is ignored.
void Scene::DestroyImmediate(Object* object)
{
    if (object == nullptr || object->IsDestroyed())
    {
        return;
    }
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
    {
        DestroyObjectNow(sceneObject);
    }
    else if (auto* component = dynamic_cast<Component*>(object))
    {
        if (dynamic_cast<Transform*>(component) == nullptr)
        {
            DestroyComponentNow(component);
        }
    }
}

void Scene::TearDown(SceneObject* object)
{
    // Children first go through their last callbacks, then this object's behaviours.
    std::vector<Ref<SceneObject>> children;
    // The children are copied into Refs because an OnDestroy may destroy a sibling or change the
    // child list; those already gone are skipped.
    for (Transform* child : object->GetTransform().GetChildren())
    {
        children.emplace_back(&child->GetSceneObject());
    }
    for (const auto& child : children)
    {
        if (child)
        {
            TearDown(child.Get());
        }
    }
    for (Behaviour* behaviour : object->GetComponents<Behaviour>())
    {
        Guard("OnDestroy", [behaviour] { behaviour->RunDestroy(); });
    }
}

// Works in two stages: TearDown runs the callbacks while the whole subtree still exists, then the
// subtree is collected and freed. Collecting afterwards also takes in children that a callback
// added.
void Scene::DestroyObjectNow(SceneObject* object)
{
    Ref<SceneObject> ref(object);
    object->mPendingDestroy = true;
    TearDown(object);
    // A callback may have destroyed this very object, which leaves the raw pointer dangling; only
    // the Ref can tell.
    if (!ref)
    {
        return;
    }
    // Collect the whole subtree, then free it bottom-up.
    std::vector<SceneObject*> subtree{object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
    {
        for (Transform* child : subtree[i]->GetTransform().GetChildren())
        {
            subtree.push_back(&child->GetSceneObject());
        }
    }
    object->GetTransform().DetachFromParent();
    RemoveRoot(object);
    // The list has parents before their children, so walking it backwards frees children first: P,
    // A, B, A1 is freed as A1, B, A, P.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    {
        SceneObject* doomed = *it;
        for (Behaviour* behaviour : doomed->GetComponents<Behaviour>())
        {
            UnregisterBehaviour(behaviour);
        }
        // Hidden components (pending destroy) are skipped above; unregister them too.
        for (const auto& component : doomed->GetComponentList())
        {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            {
                UnregisterBehaviour(behaviour);
            }
        }
        doomed->GetTransform().DetachFromParent();
        // Erasing the owning entry frees the object, so its behaviours must be out of mBehaviours
        // and its transform detached by now.
        mObjects.erase(doomed);
    }
}

void Scene::DestroyComponentNow(Component* component)
{
    Ref<Component> ref(component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(component))
    {
        Guard("OnDestroy", [behaviour] { behaviour->RunDestroy(); });
        // OnDestroy may already have removed the component, in which case nothing here may touch
        // it again.
        if (!ref)
        {
            return;
        }
        UnregisterBehaviour(behaviour);
    }
    component->GetSceneObject().RemoveComponent(component);
}

void Scene::ChangeScene()
{
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* root : mRoots)
    {
        // Only the root's flag counts: everything below a persistent root stays with it. Roots
        // created by callbacks during the change are not in the list and stay as well.
        if (!root->IsPersistent())
        {
            roots.emplace_back(root);
        }
    }
    for (const auto& root : roots)
    {
        if (root)
        {
            DestroyObjectNow(root.Get());
        }
    }
}

void Scene::Clear()
{
    // The list is read afresh each time round, so roots that callbacks add or remove are handled.
    // Persistent roots are destroyed too.
    while (!mRoots.empty())
    {
        DestroyObjectNow(mRoots.back());
    }
    mObjects.clear();
    mPendingDestroys.clear();
}

// Refs let a pass skip behaviours destroyed by an earlier callback, and behaviours registered
// during a pass wait for the next one.
std::vector<Ref<Behaviour>> Scene::SnapshotBehaviours() const
{
    std::vector<Ref<Behaviour>> snapshot;
    snapshot.reserve(mBehaviours.size());
    for (Behaviour* behaviour : mBehaviours)
    {
        snapshot.emplace_back(behaviour);
    }
    return snapshot;
}

void Scene::RunStarts()
{
    for (const auto& ref : SnapshotBehaviours())
    {
        Behaviour* behaviour = ref.Get();
        // Tested just before the call, so a behaviour that an earlier Start disabled is passed
        // over and can start in a later pass. One whose Start throws counts as started and is not
        // tried again.
        if (behaviour != nullptr && !behaviour->mStarted && behaviour->IsActiveAndEnabled())
        {
            Guard("Start", [behaviour] { behaviour->RunStart(); });
        }
    }
}

void Scene::RunUpdates()
{
    for (const auto& ref : SnapshotBehaviours())
    {
        Behaviour* behaviour = ref.Get();
        // A behaviour that was enabled after RunStarts gets no update until a later RunStarts has
        // started it.
        if (behaviour != nullptr && behaviour->mStarted && behaviour->IsActiveAndEnabled())
        {
            Guard("Update", [behaviour] { behaviour->RunUpdate(); });
        }
    }
}

void Scene::RunLateUpdates()
{
    for (const auto& ref : SnapshotBehaviours())
    {
        Behaviour* behaviour = ref.Get();
        // Tested again here, so a behaviour that was disabled or marked for destruction during the
        // updates gets no LateUpdate.
        if (behaviour != nullptr && behaviour->mStarted && behaviour->IsActiveAndEnabled())
        {
            Guard("LateUpdate", [behaviour] { behaviour->RunLateUpdate(); });
        }
    }
}

void Scene::FlushDestroys()
{
    // Destroys requested while flushing (from OnDestroy) are flushed in the same pass.
    for (std::size_t i = 0; i < mPendingDestroys.size(); ++i)
    {
        Object* object = mPendingDestroys[i].Get();
        // The object may already have been freed with its parent or by a callback, after it was
        // queued.
        if (object == nullptr)
        {
            continue;
        }
        DestroyImmediate(object);
    }
    mPendingDestroys.clear();
}

}  // namespace Quorvane::Engine
