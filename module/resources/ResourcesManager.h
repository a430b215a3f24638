#pragma once
// The one place where the module turns a resource name into a loaded asset. A caller names a
// loader kind and a resource name (for pictures a URL), gets a typed handle at once, polls it once
// per frame until it is done and then takes the asset. Two caches keyed by name: every handle
// ever made (a second request shares the first one's download) and every asset already taken
// (a picture is decoded once and every later user gets the same object). Both only grow until
// ReleaseAll.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/runtime/AssetBundle.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Asset.h"
#include "module/core/Singleton.h"

namespace Quorvane::Module::ResourcesManagement {

template <typename T>
class ResourceHandler;

class ResourcesManager : public Singleton<ResourcesManager>
{
public:
    enum class LoaderType : std::int32_t
    {
        AssetBundleLoader = 0,
        AssetBundleAsyncLoader = 1,
        AssetBundleAsyncLocalLoader = 2,
        LocalStorageLoader = 3,
        LocalStorageAsyncLoader = 4,
        Texture2DLoader = 5,
    };

    // Extra request arguments; only the packaged-resource loaders read the first one (an
    // Engine::AssetKind naming the asset type to ask for).
    using Values = std::vector<std::any>;
    // A loaded asset, a pending operation, or none.
    using Item =
        std::variant<std::monostate, std::shared_ptr<Engine::Asset>, std::shared_ptr<Engine::AsyncOperation>>;

    class ResourcesLoaderHandler;

    class ILoader
    {
    public:
        virtual ~ILoader() = default;
        virtual std::shared_ptr<ResourcesLoaderHandler> LoadResourceTemplate(const std::string& resourceName,
                                                                             const Values& values) = 0;
        virtual std::shared_ptr<Engine::Asset> GetAsset(const Item& item) = 0;
    };

    class ResourcesLoader : public ILoader, public std::enable_shared_from_this<ResourcesLoader>
    {
    public:
        std::shared_ptr<ResourcesLoaderHandler> LoadResourceTemplate(const std::string& resourceName,
                                                                     const Values& values) override;
        std::shared_ptr<Engine::Asset> GetAsset(const Item& item) override;
        virtual std::string GetValidType() const = 0;

    protected:
        virtual std::shared_ptr<ResourcesLoaderHandler> StartLoadItem(const std::string& resourceName,
                                                                      const Values& values) = 0;
        virtual std::shared_ptr<Engine::Asset> GetLoadedAsset(const Item& item) = 0;
        std::shared_ptr<ResourcesLoaderHandler> MakeHandler(bool isAsync, Item item);
    };

    class AssetBundleLoader : public ResourcesLoader
    {
    public:
        std::string GetValidType() const override { return "AssetBundle"; }

    protected:
        std::shared_ptr<ResourcesLoaderHandler> StartLoadItem(const std::string& resourceName,
                                                              const Values& values) override;
        std::shared_ptr<Engine::Asset> GetLoadedAsset(const Item& item) override;
    };

    class AssetBundleAsyncLoader : public ResourcesLoader
    {
    public:
        std::string GetValidType() const override { return "AssetBundle"; }

    protected:
        std::shared_ptr<ResourcesLoaderHandler> StartLoadItem(const std::string& resourceName,
                                                              const Values& values) override;
        std::shared_ptr<Engine::Asset> GetLoadedAsset(const Item& item) override;
        // The folder and the origin of the log lines, which the local variant changes.
        virtual std::string Folder() const;
        virtual std::string Origin() const { return "AssetBundleAsyncLoader"; }
    };

    class AssetBundleAsyncLocalLoader : public AssetBundleAsyncLoader
    {
    protected:
        std::string Folder() const override;
        std::string Origin() const override { return "AssetBundleAsyncLocalLoader"; }
    };

    class LocalStorageLoader : public ResourcesLoader
    {
    public:
        std::string GetValidType() const override { return "Object"; }

    protected:
        std::shared_ptr<ResourcesLoaderHandler> StartLoadItem(const std::string& resourceName,
                                                              const Values& values) override;
        std::shared_ptr<Engine::Asset> GetLoadedAsset(const Item& item) override;
    };

    class LocalStorageAsyncLoader : public ResourcesLoader
    {
    public:
        std::string GetValidType() const override { return "Object"; }

    protected:
        std::shared_ptr<ResourcesLoaderHandler> StartLoadItem(const std::string& resourceName,
                                                              const Values& values) override;
        std::shared_ptr<Engine::Asset> GetLoadedAsset(const Item& item) override;
    };

    class Texture2DLoader : public ResourcesLoader
    {
    public:
        // Downloaded pictures are thumbnails and marker photos, never shown larger than a
        // phone screen's width: they are decoded at most this large, whatever their file says.
        static constexpr int mShownMaxEdge = 1024;

        std::string GetValidType() const override { return "Texture2D"; }

    protected:
        std::shared_ptr<ResourcesLoaderHandler> StartLoadItem(const std::string& resourceUrl,
                                                              const Values& values) override;
        std::shared_ptr<Engine::Asset> GetLoadedAsset(const Item& item) override;
    };

    class NullLoader : public ResourcesLoader
    {
    public:
        std::string GetValidType() const override { return "NullLoader"; }

    protected:
        std::shared_ptr<ResourcesLoaderHandler> StartLoadItem(const std::string& resourceName,
                                                              const Values& values) override;
        std::shared_ptr<Engine::Asset> GetLoadedAsset(const Item& item) override;
    };

    class ResourcesLoaderFactory
    {
    public:
        static std::shared_ptr<ResourcesLoader> GetLoader(LoaderType type);
    };

    // The state of one loader call.
    class ResourcesLoaderHandler
    {
    public:
        ResourcesLoaderHandler() = default;
        ResourcesLoaderHandler(bool isAsync, std::shared_ptr<ILoader> loader, Item item);

        std::string Error() const;
        bool IsDone() const;
        float Progress() const;
        std::shared_ptr<Engine::Asset> GetAsset() const;

        Item mAssetOrAsyncOp;
        bool mIsAsyncOp = false;
        std::shared_ptr<ILoader> mLoader;
    };

    class UtilityPath
    {
    public:
        static std::string CombineAndCreatePath(const std::string& editorPath,
                                                const std::string& runtimePath);
        static void CreateFolderPath(const std::string& path);
        static std::string DBPath();
        static std::string AssetBundlePath();
        static std::string AssetPaintingPath();
        static std::string ProjectScenesPath();
        static std::string DownloadDataPath();
        static std::string LocalStorageDataPath();
        // Read-only bundles shipped inside the application; no folder is made.
        static std::string AssetBundleLocalPath();
    };

    // Starts or reuses the request for `resourceName`. A name stays bound to the loader kind and
    // asset type of its first request; a request for another type gets none.
    template <typename T>
    std::shared_ptr<ResourceHandler<T>> Load(LoaderType type, const std::string& resourceName,
                                             const Values& values);

    template <typename T>
    std::shared_ptr<T> LoadFromCache(const std::string& resourceName);

    void AddCache(const std::string& resourceName, std::shared_ptr<Engine::Asset> resource);
    bool IsCache(const std::string& name) const { return mMapNameToResources.count(name) != 0; }

    // The returned handle tells when both caches are empty.
    Engine::TaskHandle ReleaseAll();
    Engine::Task<> UnloadAllAsset();
    void Unload(const std::shared_ptr<Engine::Asset>& resource);

    std::size_t GetHandlerCount() const { return mMapHandler.size(); }
    std::size_t GetCachedCount() const { return mMapNameToResources.size(); }

    // Handles of every type share one cache; this lets it hold them all.
    class HandlerBase
    {
    public:
        virtual ~HandlerBase() = default;
    };

private:
    std::map<std::string, std::shared_ptr<HandlerBase>> mMapHandler;
    std::map<std::string, std::shared_ptr<Engine::Asset>> mMapNameToResources;
};

// The typed handle that callers hold. GetAsset is called once IsDone holds.
template <typename T>
class ResourceHandler : public ResourcesManager::HandlerBase
{
public:
    ResourceHandler(std::string resourceName,
                    std::shared_ptr<ResourcesManager::ResourcesLoaderHandler> loaderHandler)
        : mResourceName(std::move(resourceName)), mLoaderHandler(std::move(loaderHandler))
    {
    }

    std::shared_ptr<T> GetAsset()
    {
        ResourcesManager& manager = *ResourcesManager::Instance();
        if (manager.IsCache(mResourceName))
        {
            return manager.LoadFromCache<T>(mResourceName);
        }
        std::shared_ptr<T> asset =
            mLoaderHandler ? std::dynamic_pointer_cast<T>(mLoaderHandler->GetAsset()) : std::shared_ptr<T>();
        manager.AddCache(mResourceName, asset);
        return asset;
    }
    void CacheAsset() { GetAsset(); }
    // A handle over an invalid loader is done at once, with this error.
    std::string Error() const
    {
        return mLoaderHandler ? mLoaderHandler->Error() : "This is an invalid loader";
    }
    bool IsDone() const { return mLoaderHandler ? mLoaderHandler->IsDone() : true; }
    float Progress() const { return mLoaderHandler ? mLoaderHandler->Progress() : 100.0f; }
    void UnLoad() {}

    const std::string& GetResourceName() const { return mResourceName; }

    std::string mResourceName;
    std::shared_ptr<ResourcesManager::ResourcesLoaderHandler> mLoaderHandler;
};

template <typename T>
std::shared_ptr<ResourceHandler<T>> ResourcesManager::Load(LoaderType type, const std::string& resourceName,
                                                           const Values& values)
{
    if (auto found = mMapHandler.find(resourceName); found != mMapHandler.end())
    {
        return std::dynamic_pointer_cast<ResourceHandler<T>>(found->second);
    }
    std::shared_ptr<ResourcesLoader> loader = ResourcesLoaderFactory::GetLoader(type);
    auto handler = std::make_shared<ResourceHandler<T>>(resourceName,
                                                        loader->LoadResourceTemplate(resourceName, values));
    mMapHandler[resourceName] = handler;
    return handler;
}

template <typename T>
std::shared_ptr<T> ResourcesManager::LoadFromCache(const std::string& resourceName)
{
    auto found = mMapNameToResources.find(resourceName);
    if (found == mMapNameToResources.end())
    {
        Engine::Log::Warning("[ResourcesManager.LoadFromCache] Cache doesn't have resource [" + resourceName +
                             "]");
        return nullptr;
    }
    return std::dynamic_pointer_cast<T>(found->second);
}

}  // namespace Quorvane::Module::ResourcesManagement
