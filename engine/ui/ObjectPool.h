#pragma once
// Instances of one template kept for reuse: handed out shown or hidden, taken back hidden under
// the pool's root object. An empty pool grows by one instance, or doubles. Each instance carries
// a PoolMarker (made by the marker factory, so a caller can use its own kind of marker).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PoolMarker.h"

namespace Quorvane::Engine {

class ObjectPool
{
public:
    enum class Inflation
    {
        Increment = 0,
        Double = 1,
    };
    using MarkerFactory = std::function<PoolMarker*(SceneObject& instance)>;

    ObjectPool(std::string name, std::shared_ptr<const Prefab> prefab, SceneObject& root, int initialCount,
               Inflation inflation, MarkerFactory markerFactory = nullptr);

    // An instance taken out of the pool (shown when autoActive); none when the template makes none.
    SceneObject* NextAvailableObject(bool autoActive);
    // Takes back an instance of this pool: hidden, under the root, named after the pool.
    void ReturnObjectToPool(PoolMarker& marker);

    const std::string& GetName() const { return mName; }
    // Instances made so far, and of those the ones resting in the pool.
    int GetCreatedCount() const { return mCreated; }
    int GetAvailableCount() const;

private:
    bool Grow(int count);

    std::string mName;
    std::shared_ptr<const Prefab> mPrefab;
    Ref<SceneObject> mRoot;
    Inflation mInflation;
    MarkerFactory mMarkerFactory;
    std::vector<Ref<PoolMarker>> mAvailable;
    int mCreated = 0;
};

}  // namespace Quorvane::Engine
