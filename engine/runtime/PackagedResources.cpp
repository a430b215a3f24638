/*
 * Resolves a resource path to a registered prefab or to a decoded file under the resources folder.
 * Load tries prefabs first where the kind allows it, then assets already kept, and only then
 * finds, reads and decodes a file. Prefabs are shared by the whole process, while kept assets
 * belong to the running player. LoadAsync only checks that the path exists; its ResourceRequest
 * calls Load when the asset is first asked for in a later frame.
 */
#include "engine/runtime/PackagedResources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/AssetDecoding.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

namespace Quorvane::Engine {

namespace {

constexpr const char* kExtensions[] = {"", ".png", ".jpg", ".jpeg", ".txt", ".json", ".bytes"};

bool IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
    {
        return false;
    }
    // Whole components are compared: a/../b is refused, while a..b/c passes.
    for (const auto& part : std::filesystem::path(path))
    {
        if (part == ".." || part == ".")
        {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> ReadAll(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::map<std::string, std::shared_ptr<Prefab>>& PackagedResources::Prefabs()
{
    static std::map<std::string, std::shared_ptr<Prefab>> prefabs;
    return prefabs;
}

std::map<std::string, std::shared_ptr<Asset>>& PackagedResources::Loaded()
{
    if (Runtime* runtime = Runtime::Current())
    {
        return runtime->GetLoadedResources();
    }
    // No player: every load is a fresh one.
    static std::map<std::string, std::shared_ptr<Asset>> none;
    none.clear();
    return none;
}

void PackagedResources::RegisterPrefab(const std::string& path, Prefab::Factory factory)
{
    // The path ui/menu/Panel gives the name Panel, but the prefab stays registered under the full
    // path.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Prefabs()[path] = std::make_shared<Prefab>(name, std::move(factory));
}

void PackagedResources::UnregisterPrefab(const std::string& path) { Prefabs().erase(path); }

void PackagedResources::ClearPrefabs() { Prefabs().clear(); }

std::string PackagedResources::ResourcesFolder() { return Application::GetAssetsPath() + "/resources"; }

std::string PackagedResources::FindFile(const std::string& path)
{
    if (!IsSafeRelativePath(path))
    {
        return {};
    }
    // The first match wins: icons/star is tried as it stands, then as star.png before star.jpg.
    for (const char* extension : kExtensions)
    {
        std::string file = ResourcesFolder() + "/" + path + extension;
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error))
        {
            return file;
        }
    }
    return {};
}

bool PackagedResources::Exists(const std::string& path)
{
    return Prefabs().count(path) != 0 || !FindFile(path).empty();
}

std::shared_ptr<Asset> PackagedResources::Load(const std::string& path, AssetKind kind)
{
    if (kind == AssetKind::Any || kind == AssetKind::Prefab)
    {
        if (auto found = Prefabs().find(path); found != Prefabs().end())
        {
            return found->second;
        }
        if (kind == AssetKind::Prefab)
        {
            return nullptr;
        }
    }
    // The kind is part of the key, so one file asked for as two kinds is decoded and kept
    // separately for each.
    const std::string key = std::to_string(static_cast<int>(kind)) + ":" + path;
    if (auto kept = Loaded().find(key); kept != Loaded().end() && !kept->second->IsDestroyed())
    {
        return kept->second;
    }
    const std::string file = FindFile(path);
    if (file.empty())
    {
        return nullptr;
    }
    const std::size_t slash = path.rfind('/');
    std::shared_ptr<Asset> asset = AssetDecoding::Decode(
        slash == std::string::npos ? path : path.substr(slash + 1), ReadAll(file), kind);
    // A failed decode is not kept, so a later Load tries the file again. The entry of a destroyed
    // asset is overwritten here.
    if (asset)
    {
        Loaded()[key] = asset;
    }
    return asset;
}

std::shared_ptr<ResourceRequest> PackagedResources::LoadAsync(const std::string& path, AssetKind kind)
{
    // Exists does not look at the kind, so a request can be made whose asset later turns out null.
    if (!Exists(path))
    {
        return nullptr;
    }
    return std::make_shared<ResourceRequest>(path, kind);
}

int PackagedResources::UnloadUnusedAssets()
{
    int dropped = 0;
    auto& loaded = Loaded();
    for (auto it = loaded.begin(); it != loaded.end();)
    {
        // A count of 1 means the map holds the last reference. Destroyed assets are dropped even
        // while others still hold them.
        if (it->second.use_count() == 1 || it->second->IsDestroyed())
        {
            it = loaded.erase(it);
            ++dropped;
        }
        else
        {
            ++it;
        }
    }
    return dropped;
}

ResourceRequest::ResourceRequest(std::string path, AssetKind kind)
    : mPath(std::move(path)), mKind(kind), mStartFrame(Time::FrameCount())
{
}

// A request made in frame 10 is done from frame 11 on, whether or not anything has been loaded
// yet.
bool ResourceRequest::IsDone() const { return Time::FrameCount() > mStartFrame; }

std::shared_ptr<Asset> ResourceRequest::GetAsset()
{
    if (!IsDone())
    {
        return nullptr;
    }
    if (!mLoaded)
    {
        // Set even when Load gives null, so this request does not repeat a failed load.
        mLoaded = true;
        mAsset = PackagedResources::Load(mPath, mKind);
    }
    return mAsset;
}

}  // namespace Quorvane::Engine
