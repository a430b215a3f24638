#pragma once
// The registry of cell pools, one per template name, shared by every list: a list asks it for
// the cell of an item and gives cells back to it. Exists once per run on a scene object named
// "ResourceManager" that survives scene changes; a pool, once made, lives as long.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EndlessList.h"
#include "engine/ui/ObjectPool.h"

// How a pool grows when it is empty.
enum class PoolInflationType : std::int32_t
{
    INCREMENT = 0,
    DOUBLE = 1,
};

class CellPoolManager : public Quorvane::Engine::Behaviour
{
public:
    static CellPoolManager* Instance();

    // Makes the pool for the packaged template of that name, unless it exists.
    void InitPool(const std::string& poolName, int size, PoolInflationType type);
    // An instance of the pool (shown when autoActive); with autoCreate > 0 a missing pool is made
    // with that many instances first. None when there is no such pool.
    Quorvane::Engine::SceneObject* GetObjectFromPool(const std::string& poolName, bool autoActive,
                                                     int autoCreate);
    void ReturnObjectToPool(Quorvane::Engine::SceneObject* go);
    void ReturnTransformToPool(Quorvane::Engine::Transform* t);

    // Lets the list take its cells from these pools: the template of item i is nameOf(i) when
    // given, else templateName; a missing pool is made with sizeOf(i) (else poolSize) instances.
    static void Connect(Quorvane::Engine::EndlessList& list, std::string templateName, int poolSize,
                        std::function<std::string(int)> nameOf = nullptr,
                        std::function<int(int)> sizeOf = nullptr);

    std::map<std::string, std::unique_ptr<Quorvane::Engine::ObjectPool>> poolDict;

private:
    static inline Quorvane::Engine::Ref<CellPoolManager> mInstance;
};
