#pragma once
// An asset bundle: one file holding named assets, loaded from the bundle folders at run time.
// Our own format, little-endian:
//   8 bytes  "QVBUNDLE"
//   u32      version (1)
//   u32      entry count
//   per entry: u32 name length, the name (UTF-8), u64 data length, the data
// Entries are decoded on request like packaged files (pictures as textures, the rest as bytes);
// each entry is decoded once and the same asset is handed out until the bundle is unloaded.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/AssetKind.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/scene/Asset.h"

namespace Quorvane::Engine {

class AssetBundleRequest;

class AssetBundle : public Asset
{
public:
    using Entries = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

    AssetBundle(std::string name, Entries entries);

    // Null when the file is missing or not a bundle; `error` then says why.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& file, std::string* error = nullptr);
    // A request that completes in a later frame; null when there is no file at all.
    static std::shared_ptr<AssetBundleRequest> LoadFromFileAsync(const std::string& file);
    // Writes a bundle file (for tools and tests); false when the file cannot be written.
    static bool Write(const std::string& file, const Entries& entries);

    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& name) const;
    // Null when the bundle has no such entry, it is not of that kind, or the bundle was unloaded.
    std::shared_ptr<Asset> LoadAsset(const std::string& name, AssetKind kind = AssetKind::Any);

    // Frees the bundle's data; with unloadAllLoadedObjects the assets handed out are destroyed too.
    void Unload(bool unloadAllLoadedObjects);

protected:
    void FreeResources() override;

private:
    Entries mEntries;
    std::map<std::string, std::shared_ptr<Asset>> mLoaded;
};

class AssetBundleRequest : public AsyncOperation
{
public:
    explicit AssetBundleRequest(std::string file);

    bool IsDone() const override;
    float GetProgress() const override { return IsDone() ? 1.0f : 0.0f; }
    // The bundle once done (read on the first call); null before, or when the file is no bundle.
    std::shared_ptr<AssetBundle> GetAssetBundle();

private:
    std::string mFile;
    long long mStartFrame;
    bool mLoaded = false;
    std::shared_ptr<AssetBundle> mBundle;
};

}  // namespace Quorvane::Engine
