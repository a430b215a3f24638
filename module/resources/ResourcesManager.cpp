/*
 * Starts loads by kind and name and wraps each in a handler that can be polled and later asked for
 * the asset. The factory picks a loader, whose StartLoadItem puts an asset, a pending operation or
 * nothing into an Item. The handler keeps that loader alive and gives the Item back to its
 * GetLoadedAsset, which knows the operation type to expect. A bundle or packaged resource that
 * cannot be found still gives a handler, one that is done at once and yields no asset. The rest
 * resolves the data folders and empties the caches.
 */
#include "module/resources/ResourcesManager.h"

#include <filesystem>

#include "engine/net/WebDownload.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AssetKind.h"
#include "engine/runtime/PackagedResources.h"
#include "module/utility/UtilityCommon.h"

namespace Quorvane::Module::ResourcesManagement {

using Engine::Asset;
using Engine::AssetBundle;
using Engine::AssetBundleRequest;
using Engine::AsyncOperation;
using Engine::Log;
using Engine::PackagedResources;
using Engine::ResourceRequest;
using Engine::WebDownload;

namespace {

// Null for a loaded asset as well as for an empty Item; the handler's IsDone and Progress read
// that null as nothing left to wait for.
std::shared_ptr<AsyncOperation> AsOperation(const ResourcesManager::Item& item)
{
    const auto* operation = std::get_if<std::shared_ptr<AsyncOperation>>(&item);
    return operation != nullptr ? *operation : nullptr;
}

std::shared_ptr<Asset> AsAsset(const ResourcesManager::Item& item)
{
    const auto* asset = std::get_if<std::shared_ptr<Asset>>(&item);
    return asset != nullptr ? *asset : nullptr;
}

// Reads the first value only. The pointer form of any_cast gives null instead of throwing on
// another type, so a list such as {string, AssetKind} ends in Any, just like an empty list.
Engine::AssetKind RequestedKind(const ResourcesManager::Values& values)
{
    if (!values.empty())
    {
        if (const auto* kind = std::any_cast<Engine::AssetKind>(&values.front()))
        {
            return *kind;
        }
    }
    return Engine::AssetKind::Any;
}

}  // namespace

// ---- ResourcesLoader --------------------------------------------------------------------------

std::shared_ptr<ResourcesManager::ResourcesLoaderHandler>
ResourcesManager::ResourcesLoader::LoadResourceTemplate(const std::string& resourceName, const Values& values)
{
    return StartLoadItem(resourceName, values);
}

std::shared_ptr<Asset> ResourcesManager::ResourcesLoader::GetAsset(const Item& item)
{
    return GetLoadedAsset(item);
}

// shared_from_this needs a loader already owned by a shared_ptr, which the factory ensures; on a
// plain local loader it would throw. The shared pointer also lets the loader outlive the Load call
// that created it.
std::shared_ptr<ResourcesManager::ResourcesLoaderHandler> ResourcesManager::ResourcesLoader::MakeHandler(
    bool isAsync, Item item)
{
    return std::make_shared<ResourcesLoaderHandler>(isAsync, shared_from_this(), std::move(item));
}

// ---- Asset bundles ----------------------------------------------------------------------------

std::shared_ptr<ResourcesManager::ResourcesLoaderHandler> ResourcesManager::AssetBundleLoader::StartLoadItem(
    const std::string& resourceName, const Values&)
{
    // AssetBundlePath also creates the folder when it is missing, so even a failed load can leave
    // an empty folder behind.
    const std::string file = UtilityPath::AssetBundlePath() + "/" + resourceName;
    std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(file);
    if (!bundle)
    {
        Log::Error("[AssetBundleLoader.StartLoadItem] Can not find resource [" + resourceName +
                   "] at path [" + file + "]");
    }
    // The cast to the base pointer selects the variant alternative that AsAsset looks for. Without
    // a bundle the Item is empty: the handler is done, its progress is 100 and its asset is null.
    return MakeHandler(false, bundle ? Item(std::shared_ptr<Asset>(bundle)) : Item());
}

std::shared_ptr<Asset> ResourcesManager::AssetBundleLoader::GetLoadedAsset(const Item& item)
{
    return AsAsset(item);
}

std::string ResourcesManager::AssetBundleAsyncLoader::Folder() const
{
    return UtilityPath::AssetBundlePath();
}

std::string ResourcesManager::AssetBundleAsyncLocalLoader::Folder() const
{
    return UtilityPath::AssetBundleLocalPath();
}

std::shared_ptr<ResourcesManager::ResourcesLoaderHandler>
ResourcesManager::AssetBundleAsyncLoader::StartLoadItem(const std::string& resourceName, const Values&)
{
    // Folder and Origin are virtual, so the local variant runs this same code on the packaged
    // bundles and logs under its own name.
    const std::string file = Folder() + "/" + resourceName;
    std::shared_ptr<AssetBundleRequest> request = AssetBundle::LoadFromFileAsync(file);
    if (!request)
    {
        Log::Error("[" + Origin() + ".StartLoadItem] Can not find resource [" + resourceName + "] at path [" +
                   file + "]");
    }
    return MakeHandler(true, request ? Item(std::shared_ptr<AsyncOperation>(request)) : Item());
}

std::shared_ptr<Asset> ResourcesManager::AssetBundleAsyncLoader::GetLoadedAsset(const Item& item)
{
    auto request = std::dynamic_pointer_cast<AssetBundleRequest>(AsOperation(item));
    // An empty Item from a failed start lands here too, so asking for its asset logs a second
    // error after the one from StartLoadItem.
    if (!request)
    {
        Log::Error("[" + Origin() + ".GetLoadedAsset] Item is not an asynchronous asset bundle request");
        return nullptr;
    }
    return request->GetAssetBundle();
}

// ---- Packaged resources -----------------------------------------------------------------------

std::shared_ptr<ResourcesManager::ResourcesLoaderHandler> ResourcesManager::LocalStorageLoader::StartLoadItem(
    const std::string& resourceName, const Values& values)
{
    std::shared_ptr<Asset> asset = PackagedResources::Load(resourceName, RequestedKind(values));
    if (!asset)
    {
        Log::Error("[LocalStorageLoader.StartLoadItem] Can not find resource [" + resourceName + "]");
    }
    return MakeHandler(false, asset ? Item(asset) : Item());
}

std::shared_ptr<Asset> ResourcesManager::LocalStorageLoader::GetLoadedAsset(const Item& item)
{
    return AsAsset(item);
}

std::shared_ptr<ResourcesManager::ResourcesLoaderHandler>
ResourcesManager::LocalStorageAsyncLoader::StartLoadItem(const std::string& resourceName,
                                                         const Values& values)
{
    // The kind is fixed when the request starts; GetLoadedAsset gets only the Item and cannot
    // narrow it later.
    std::shared_ptr<ResourceRequest> request =
        PackagedResources::LoadAsync(resourceName, RequestedKind(values));
    if (!request)
    {
        Log::Error("[LocalStorageAsyncLoader.StartLoadItem] Can not find resource [" + resourceName + "]");
    }
    return MakeHandler(true, request ? Item(std::shared_ptr<AsyncOperation>(request)) : Item());
}

std::shared_ptr<Asset> ResourcesManager::LocalStorageAsyncLoader::GetLoadedAsset(const Item& item)
{
    auto request = std::dynamic_pointer_cast<ResourceRequest>(AsOperation(item));
    if (!request)
    {
        Log::Error("[LocalStorageAsyncLoader.GetLoadedAsset] Item is not a resource request");
        return nullptr;
    }
    return request->GetAsset();
}

// ---- Downloaded pictures ----------------------------------------------------------------------

std::shared_ptr<ResourcesManager::ResourcesLoaderHandler> ResourcesManager::Texture2DLoader::StartLoadItem(
    const std::string& resourceUrl, const Values&)
{
    // Nothing is reported here when the address is bad: the download itself is the Item, and the
    // handler's Error reads its error text from there.
    std::shared_ptr<WebDownload> download = WebDownload::Start(resourceUrl);
    download->SetDecodeLimit(mShownMaxEdge);
    return MakeHandler(true, Item(std::shared_ptr<AsyncOperation>(download)));
}

std::shared_ptr<Asset> ResourcesManager::Texture2DLoader::GetLoadedAsset(const Item& item)
{
    auto download = std::dynamic_pointer_cast<WebDownload>(AsOperation(item));
    if (!download)
    {
        Log::Error("[Texture2DLoader.GetLoadedAsset] Item is not a web download");
        return nullptr;
    }
    return download->GetTexture(download->GetUrl());
}

// ---- Invalid kinds ----------------------------------------------------------------------------

std::shared_ptr<ResourcesManager::ResourcesLoaderHandler> ResourcesManager::NullLoader::StartLoadItem(
    const std::string&, const Values&)
{
    Log::Error("[NullLoader.StartLoadItem] This is an invalid loader");
    // ResourceHandler accepts this null: it is done at once, shows progress 100 and returns its
    // own error text.
    return nullptr;
}

std::shared_ptr<Asset> ResourcesManager::NullLoader::GetLoadedAsset(const Item&) { return nullptr; }

std::shared_ptr<ResourcesManager::ResourcesLoader> ResourcesManager::ResourcesLoaderFactory::GetLoader(
    LoaderType type)
{
    // There is no default case, so a number cast to LoaderType from outside 0 to 5, such as 6,
    // drops out of the switch to the NullLoader. A new enumerator needs its own case here or it
    // ends there as well.
    switch (type)
    {
        case LoaderType::AssetBundleLoader:
            return std::make_shared<AssetBundleLoader>();
        case LoaderType::AssetBundleAsyncLoader:
            return std::make_shared<AssetBundleAsyncLoader>();
        case LoaderType::AssetBundleAsyncLocalLoader:
            return std::make_shared<AssetBundleAsyncLocalLoader>();
        case LoaderType::LocalStorageLoader:
            return std::make_shared<LocalStorageLoader>();
        case LoaderType::LocalStorageAsyncLoader:
            return std::make_shared<LocalStorageAsyncLoader>();
        case LoaderType::Texture2DLoader:
            return std::make_shared<Texture2DLoader>();
    }
    return std::make_shared<NullLoader>();
}

// ---- ResourcesLoaderHandler -------------------------------------------------------------------

ResourcesManager::ResourcesLoaderHandler::ResourcesLoaderHandler(bool isAsync,
                                                                 std::shared_ptr<ILoader> loader, Item item)
    : mAssetOrAsyncOp(std::move(item)), mIsAsyncOp(isAsync), mLoader(std::move(loader))
{
}

std::string ResourcesManager::ResourcesLoaderHandler::Error() const
{
    // Only downloads carry an error text. For bundles and packaged resources the result is empty
    // even after a failure, so callers must also test the asset for null.
    if (auto download = std::dynamic_pointer_cast<WebDownload>(AsOperation(mAssetOrAsyncOp)))
    {
        return download->GetError();
    }
    return {};
}

bool ResourcesManager::ResourcesLoaderHandler::IsDone() const
{
    const auto operation = AsOperation(mAssetOrAsyncOp);
    // A synchronous load has finished before its handler exists, and a failed start has nothing to
    // wait for; both count as done, so a polling loop ends.
    return operation ? operation->IsDone() : true;
}

float ResourcesManager::ResourcesLoaderHandler::Progress() const
{
    const auto operation = AsOperation(mAssetOrAsyncOp);
    if (!operation || operation->IsDone())
    {
        return 100.0f;
    }
    return operation->GetProgress();
}

std::shared_ptr<Asset> ResourcesManager::ResourcesLoaderHandler::GetAsset() const
{
    // A default-constructed handler has no loader and gives none.
    return mLoader ? mLoader->GetAsset(mAssetOrAsyncOp) : nullptr;
}

// ---- UtilityPath ------------------------------------------------------------------------------

std::string ResourcesManager::UtilityPath::CombineAndCreatePath(const std::string& editorPath,
                                                                const std::string& runtimePath)
{
    std::string path = Utility::UtilityCommon::IsEditorMode()
                           ? Engine::Application::GetAssetsPath() + editorPath
                           : Engine::Application::GetPersistentDataPath() + runtimePath;
    // Callers append "/" and a name, so trailing slashes go: "/data/Bundle//" becomes
    // "/data/Bundle". The size test keeps a bare "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    // The path is returned even when the folder could not be made; the failure shows only in the
    // log.
    CreateFolderPath(path);
    return path;
}

void ResourcesManager::UtilityPath::CreateFolderPath(const std::string& path)
{
    // The error_code overloads report failures without throwing. If the existence check itself
    // fails it returns false, and creation is then tried, overwriting the first error. A plain
    // file at the path counts as existing.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
    {
        std::filesystem::create_directories(path, error);
        if (error)
        {
            Log::Error("[UtilityPath.CreateFolderPath] Can not create folder [" + path +
                       "]: " + error.message());
        }
    }
}

// Like the other getters built on CombineAndCreatePath, this touches the disk on each call, so a
// loop should keep the result.
std::string ResourcesManager::UtilityPath::DBPath()
{
    return CombineAndCreatePath("/Hidden/DataBaseDebug", "/DataBase");
}

std::string ResourcesManager::UtilityPath::AssetBundlePath()
{
    return CombineAndCreatePath("/Hidden/AssetBundle", "/AssetBundle");
}

std::string ResourcesManager::UtilityPath::AssetPaintingPath()
{
    // Outside the editor this is the same folder as AssetBundlePath; only the editor keeps the two
    // apart.
    return CombineAndCreatePath("/Hidden/Painting", "/AssetBundle");
}

std::string ResourcesManager::UtilityPath::ProjectScenesPath()
{
    return CombineAndCreatePath("/Hidden/ProjectScenes", "/ProjectScenes");
}

std::string ResourcesManager::UtilityPath::DownloadDataPath()
{
    return CombineAndCreatePath("/Hidden/DownloadData", "/DownloadData");
}

std::string ResourcesManager::UtilityPath::LocalStorageDataPath()
{
    return CombineAndCreatePath("/Hidden/LocalStorageDataPath", "/LocalStorageDataPath");
}

std::string ResourcesManager::UtilityPath::AssetBundleLocalPath()
{
    // The packaged, read-only content of the application.
    return Engine::Application::GetAssetsPath() + "/HackData/AssetBundle";
}

// ---- ResourcesManager -------------------------------------------------------------------------

void ResourcesManager::AddCache(const std::string& resourceName, std::shared_ptr<Asset> resource)
{
    // emplace keeps the first asset stored under a name and ignores later ones. A null is stored
    // too: ResourceHandler::GetAsset adds whatever it got, and from then on the name counts as
    // cached. That is why the asset must not be taken before IsDone holds.
    mMapNameToResources.emplace(resourceName, std::move(resource));
}

Engine::TaskHandle ResourcesManager::ReleaseAll() { return StartTask(UnloadAllAsset()); }

Engine::Task<> ResourcesManager::UnloadAllAsset()
{
    for (auto& [name, asset] : mMapNameToResources)
    {
        Unload(asset);
    }
    // Both maps keep their old entries during this wait, so a request made in that frame can still
    // get an asset that was just unloaded. Callers should wait for the handle from ReleaseAll
    // before loading again.
    co_await Engine::NextFrame{};
    PackagedResources::UnloadUnusedAssets();
    mMapNameToResources.clear();
    // Without this, Load would keep returning the old handle for a name instead of starting a new
    // request. Handles that callers still hold stay alive through their shared pointers.
    mMapHandler.clear();
}

void ResourcesManager::Unload(const std::shared_ptr<Asset>& resource)
{
    // Loads that gave no asset sit in the cache as null, so UnloadAllAsset passes them in here.
    if (!resource)
    {
        return;
    }
    // Bundles have their own way of unloading and must be sorted out before the general Destroy
    // below. The check skips a bundle that is already destroyed.
    if (auto bundle = std::dynamic_pointer_cast<AssetBundle>(resource))
    {
        if (!bundle->IsDestroyed())
        {
            bundle->Unload(true);
        }
        return;
    }
    // Templates are the scene builder's factories, not loaded data: destroying one would break
    // every later copy of it.
    if (std::dynamic_pointer_cast<Engine::Prefab>(resource))
    {
        return;
    }
    // The object is shared, so this destroys it for every holder, not just the caller. The cache
    // entry stays; only UnloadAllAsset removes entries.
    resource->Destroy();
    PackagedResources::UnloadUnusedAssets();
}

}  // namespace Quorvane::Module::ResourcesManagement
