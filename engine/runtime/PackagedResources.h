#pragma once
// Resources shipped with the application, found by a path without extension: templates that the
// scene builder registered under that path, and files under the assets folder's "resources"
// folder ("UI/LoadingCircle" finds a template of that name, or resources/UI/LoadingCircle.png, .jpg,
// .txt, .json or .bytes). A loaded file is kept, so two loads of one path give the same asset,
// until UnloadUnusedAssets finds that nobody else holds it. Paths never leave the folder.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/runtime/AssetKind.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/Prefab.h"

namespace Quorvane::Engine {

class ResourceRequest;

class PackagedResources
{
public:
    static void RegisterPrefab(const std::string& path, Prefab::Factory factory);
    static void UnregisterPrefab(const std::string& path);
    static void ClearPrefabs();

    // Null when nothing of that kind is at the path.
    static std::shared_ptr<Asset> Load(const std::string& path, AssetKind kind = AssetKind::Any);
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path, AssetKind kind = AssetKind::Any)
    {
        return std::dynamic_pointer_cast<T>(Load(path, kind));
    }
    // A request that completes in a later frame; null when nothing is at the path.
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path,
                                                      AssetKind kind = AssetKind::Any);
    static bool Exists(const std::string& path);

    // Drops kept files that nobody else holds any more (and destroyed ones); returns how many.
    static int UnloadUnusedAssets();
    // Assets loaded by path and kept for later loads.
    static std::size_t GetLoadedCount() { return Loaded().size(); }

    // The assets folder followed by "/resources".
    static std::string ResourcesFolder();

private:
    // The file for a path, or empty; rejects paths that would leave the folder.
    static std::string FindFile(const std::string& path);
    static std::map<std::string, std::shared_ptr<Prefab>>& Prefabs();
    // The files loaded so far, kept by the running player (its Runtime).
    static std::map<std::string, std::shared_ptr<Asset>>& Loaded();
};

class ResourceRequest : public AsyncOperation
{
public:
    ResourceRequest(std::string path, AssetKind kind);

    bool IsDone() const override;
    float GetProgress() const override { return IsDone() ? 1.0f : 0.0f; }
    // The loaded asset once done (loaded on the first call); null before, or when nothing loads.
    std::shared_ptr<Asset> GetAsset();

private:
    std::string mPath;
    AssetKind mKind;
    long long mStartFrame;
    bool mLoaded = false;
    std::shared_ptr<Asset> mAsset;
};

}  // namespace Quorvane::Engine
