/*
 * Hands out instances of a template and takes them back for reuse. New instances enter through the
 * same return path as used ones, so both end up hidden, renamed and listed in one way. The
 * marker's pool name and pooled flag decide whether a return is accepted.
 */
#include "engine/ui/ObjectPool.h"

#include <algorithm>

#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

ObjectPool::ObjectPool(std::string name, std::shared_ptr<const Prefab> prefab, SceneObject& root,
                       int initialCount, Inflation inflation, MarkerFactory markerFactory)
    : mName(std::move(name)),
      mPrefab(std::move(prefab)),
      mRoot(&root),
      mInflation(inflation),
      mMarkerFactory(std::move(markerFactory))
{
    // Must be settled before Grow, which calls the factory for instances that carry no marker.
    if (!mMarkerFactory)
    {
        mMarkerFactory = [](SceneObject& instance) { return instance.AddComponent<PoolMarker>(); };
    }
    Grow(std::max(0, initialCount));
}

bool ObjectPool::Grow(int count)
{
    SceneObject* root = mRoot.Get();
    if (mPrefab == nullptr || root == nullptr)
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        SceneObject* instance = mPrefab->Instantiate(root->GetScene(), &root->GetTransform());
        if (instance == nullptr)
        {
            Log::Error("[ObjectPool.Grow] The template of pool " + mName + " made no object");
            return false;
        }
        PoolMarker* marker = instance->GetComponent<PoolMarker>();
        if (marker == nullptr)
        {
            marker = mMarkerFactory(*instance);
        }
        // The name must be set before the return below, which ignores a marker of another pool.
        marker->SetPoolName(mName);
        ++mCreated;
        ReturnObjectToPool(*marker);
    }
    return true;
}

int ObjectPool::GetAvailableCount() const
{
    return static_cast<int>(
        std::count_if(mAvailable.begin(), mAvailable.end(),
                      [](const Ref<PoolMarker>& marker) { return marker.Get() != nullptr; }));
}

SceneObject* ObjectPool::NextAvailableObject(bool autoActive)
{
    // Instances destroyed while resting are skipped.
    while (!mAvailable.empty() && mAvailable.back().Get() == nullptr)
    {
        mAvailable.pop_back();
    }
    if (mAvailable.empty())
    {
        // Doubling adds as many instances as were created so far, so 4 become 8; the minimum of 1
        // lets an empty pool start.
        const int count = mInflation == Inflation::Double ? std::max(1, mCreated) : 1;
        if (!Grow(count) || mAvailable.empty())
        {
            return nullptr;
        }
    }
    PoolMarker* marker = mAvailable.back().Get();
    mAvailable.pop_back();
    // Cleared on the way out, or the later return would be ignored as a duplicate.
    marker->SetPooled(false);
    SceneObject& instance = marker->GetSceneObject();
    if (autoActive)
    {
        instance.SetActive(true);
    }
    return &instance;
}

void ObjectPool::ReturnObjectToPool(PoolMarker& marker)
{
    // A second return is dropped here, which keeps one instance from being listed twice and handed
    // to two callers.
    if (marker.GetPoolName() != mName || marker.IsPooled())
    {
        return;
    }
    SceneObject& instance = marker.GetSceneObject();
    instance.SetActive(false);
    instance.SetName(mName);
    if (SceneObject* root = mRoot.Get())
    {
        instance.GetTransform().SetParent(&root->GetTransform(), false);
    }
    marker.SetPooled(true);
    mAvailable.emplace_back(&marker);
}

}  // namespace Quorvane::Engine
