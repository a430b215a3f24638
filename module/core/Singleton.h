#pragma once
// Base of every manager that exists once per process. Instance() finds the one active component
// of type T in the scene or, when there is none, creates a scene object that carries it and
// survives scene changes.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/runtime/Log.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

// The type's full name with its namespaces joined by points ("Quorvane.Module.EventRelative.EventManager").
std::string SingletonTypeName(const std::type_info& type);

template <typename T>
class Singleton : public Quorvane::Engine::Behaviour
{
public:
    static T* Instance()
    {
        // Recursive: a component created here may reach its own Instance() from Awake.
        std::lock_guard lock(_lock);
        if (T* recorded = _instance.Get())
        {
            return recorded;
        }
        Quorvane::Engine::Scene& scene = Quorvane::Engine::Player::Current().GetScene();
        auto found = scene.FindComponents<T>();
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1)
        {
            Quorvane::Engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopenning the scene might fix it.");
            return _instance.Get();
        }
        if (found.empty())
        {
            std::string typeName = SingletonTypeName(typeid(T));
            Quorvane::Engine::SceneObject* holder = scene.CreateObject("(singleton) " + typeName);
            holder->SetPersistent(true);
            T* created = holder->AddComponent<T>();
            _instance = created;
            Quorvane::Engine::Log::Info("[Singleton] An instance of " + typeName +
                                        " is needed in the scene, so '" + holder->GetName() +
                                        "' was created.");
            return _instance.Get();
        }
        Quorvane::Engine::Log::Info("[Singleton] Using instance already created: " +
                                    _instance->GetSceneObject().GetName());
        return _instance.Get();
    }

    // True when an instance exists, without creating one.
    static bool HasInstance()
    {
        std::lock_guard lock(_lock);
        return static_cast<bool>(_instance);
    }

private:
    static inline Quorvane::Engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
};
