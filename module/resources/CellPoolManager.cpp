/*
 * Hands out and takes back pooled scene objects by template name. A request goes through the
 * single manager, which looks the name up in poolDict, makes the pool first when the caller gives
 * a count, and leaves the choice of the instance to that ObjectPool. On the way back the name
 * comes from the marker on the object itself, so callers need not remember the pool. Connect wires
 * both directions into a list.
 */
#include "module/resources/CellPoolManager.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "module/resources/PoolObject.h"

using Quorvane::Engine::Log;
using Quorvane::Engine::ObjectPool;
using Quorvane::Engine::SceneObject;

CellPoolManager* CellPoolManager::Instance()
{
    if (CellPoolManager* instance = mInstance.Get())
    {
        return instance;
    }
    // The editor gets a warning only; the manager is still created below.
    if (Quorvane::Engine::Application::IsEditor())
    {
        Log::Warning("[ResourceManager] You'd better ignore ResourceManager in Editor mode");
    }
    SceneObject* holder = Quorvane::Engine::Player::Current().GetScene().CreateObject("ResourceManager");
    holder->SetPersistent(true);
    CellPoolManager* created = holder->AddComponent<CellPoolManager>();
    mInstance = created;
    return created;
}

void CellPoolManager::InitPool(const std::string& poolName, int size, PoolInflationType type)
{
    // An existing pool stays as it is: after a call with size 5, a second one with size 20 changes
    // neither its size nor its growth.
    if (poolDict.count(poolName) != 0)
    {
        return;
    }
    std::shared_ptr<Quorvane::Engine::Prefab> prefab =
        Quorvane::Engine::PackagedResources::Load<Quorvane::Engine::Prefab>(
            poolName, Quorvane::Engine::AssetKind::Prefab);
    // A failed load leaves no entry in poolDict, so the next request for the name tries again.
    if (prefab == nullptr)
    {
        Log::Error("[ResourceManager] Invalid prefab name for pooling :" + poolName);
        return;
    }
    const ObjectPool::Inflation inflation =
        type == PoolInflationType::DOUBLE ? ObjectPool::Inflation::Double : ObjectPool::Inflation::Increment;
    // The callback puts a PoolObject on an instance; ReturnObjectToPool later finds it as a
    // PoolMarker.
    poolDict[poolName] = std::make_unique<ObjectPool>(
        poolName, prefab, GetSceneObject(), size, inflation,
        [](SceneObject& instance) { return instance.AddComponent<PoolObject>(); });
}

SceneObject* CellPoolManager::GetObjectFromPool(const std::string& poolName, bool autoActive, int autoCreate)
{
    // With autoCreate at 0 or below a missing pool stays missing and the result is null, as it is
    // when InitPool fails.
    if (autoCreate > 0 && poolDict.count(poolName) == 0)
    {
        InitPool(poolName, autoCreate, PoolInflationType::INCREMENT);
    }
    const auto pool = poolDict.find(poolName);
    return pool != poolDict.end() ? pool->second->NextAvailableObject(autoActive) : nullptr;
}

void CellPoolManager::ReturnObjectToPool(SceneObject* go)
{
    Quorvane::Engine::PoolMarker* marker =
        go != nullptr ? go->GetComponent<Quorvane::Engine::PoolMarker>() : nullptr;
    // Null and objects without a marker are left untouched.
    if (marker == nullptr)
    {
        return;
    }
    const auto pool = poolDict.find(marker->GetPoolName());
    if (pool != poolDict.end())
    {
        pool->second->ReturnObjectToPool(*marker);
    }
}

void CellPoolManager::ReturnTransformToPool(Quorvane::Engine::Transform* t)
{
    if (t == nullptr)
    {
        return;
    }
    SceneObject& object = t->GetSceneObject();
    // Hiding and detaching come before the marker check, so they also happen to an object that
    // belongs to no pool.
    object.SetActive(false);
    t->SetParent(nullptr, false);
    ReturnObjectToPool(&object);
}

void CellPoolManager::Connect(Quorvane::Engine::EndlessList& list, std::string templateName, int poolSize,
                              std::function<std::string(int)> nameOf, std::function<int(int)> sizeOf)
{
    list.SetCellSource(
        [templateName = std::move(templateName), poolSize, nameOf = std::move(nameOf),
         sizeOf = std::move(sizeOf)](int index) {
            // The callbacks own their copies of the name and functions, since they run long after
            // Connect has returned.
            const std::string name = nameOf ? nameOf(index) : templateName;
            const int size = sizeOf ? sizeOf(index) : poolSize;
            return Instance()->GetObjectFromPool(name, true, size);
        },
        [](SceneObject& cell) { Instance()->ReturnObjectToPool(&cell); });
}
