#pragma once
// The scene: owns every scene object and runs the per-frame lifecycle of their behaviours.
// Destroy takes effect at the end of the frame, DestroyImmediate at once; a destroyed object
// never receives another callback.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Engine {

class Scene
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an active scene object, under `parent` when given (keeping local values at identity).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject* CreateObject(std::string name, SceneObject* parent)
    {
        return CreateObject(std::move(name), parent != nullptr ? &parent->GetTransform() : nullptr);
    }

    // An active object by name (anywhere in the hierarchy), or by a path of names from a root
    // ("Canvas/Preview/Back"). An empty name, or an empty name in a path, breaks the contract.
    SceneObject* Find(std::string_view nameOrPath) const;
    // Like Find, but also inactive objects (and below them).
    SceneObject* FindIncludingInactive(std::string_view nameOrPath) const;

    // Components of type T on objects active in the hierarchy (or all), in hierarchy order.
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const
    {
        std::vector<T*> found;
        for (SceneObject* root : mRoots)
        {
            for (T* component : root->GetComponentsInChildren<T>(includeInactive))
            {
                found.push_back(component);
            }
        }
        return found;
    }
    template <typename T>
    T* FindComponent(bool includeInactive = false) const
    {
        for (SceneObject* root : mRoots)
        {
            if (T* component = root->GetComponentInChildren<T>(includeInactive))
            {
                return component;
            }
        }
        return nullptr;
    }

    const std::vector<SceneObject*>& GetRootObjects() const { return mRoots; }
    std::size_t GetObjectCount() const { return mObjects.size(); }

    // Scene objects (with their children) or components; at the end of the frame.
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    // Destroys every root object not marked persistent.
    void ChangeScene();
    // Destroys everything (the player's shutdown).
    void Clear();

    // Frame phases, called by the frame loop.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroys();

    // Errors that escape a callback are logged and end only that callback.
    static void Guard(const char* phase, const std::function<void()>& callback);

private:
    friend class SceneObject;
    friend class Transform;

    int GetRootIndex(const SceneObject* object) const;
    void SetRootIndex(SceneObject* object, int index);
    void AddRoot(SceneObject* object);
    void RemoveRoot(SceneObject* object);
    void RegisterBehaviour(Behaviour* behaviour);
    void UnregisterBehaviour(Behaviour* behaviour);
    void MarkPendingDestroy(SceneObject* object);
    void DestroyObjectNow(SceneObject* object);
    void DestroyComponentNow(Component* component);
    void TearDown(SceneObject* object);
    std::vector<Ref<Behaviour>> SnapshotBehaviours() const;
    static SceneObject* FindIn(const std::vector<SceneObject*>& candidates, std::string_view path,
                               bool includeInactive);
    SceneObject* FindAnywhere(std::string_view nameOrPath, bool includeInactive) const;

    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> mObjects;
    std::vector<SceneObject*> mRoots;
    std::vector<Behaviour*> mBehaviours;
    std::vector<Ref<Object>> mPendingDestroys;
};

}  // namespace Quorvane::Engine
