/*
 * Reads and writes bundle files and hands out their entries as decoded assets. LoadFromFile checks
 * the whole file and copies each entry into memory, so LoadAsset later works without the file and
 * caches what it decodes. The asynchronous path has no thread: a request waits for the next frame,
 * then its first GetAssetBundle call runs LoadFromFile on the spot. Write and LoadFromFile must
 * agree on field order and widths.
 */
#include "engine/runtime/AssetBundle.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/runtime/AssetDecoding.h"
#include "engine/runtime/FileReader.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace Quorvane::Engine {

namespace {

// Eight characters with no terminating zero, so it is compared and written by its size and not as
// a C string.
constexpr char kMagic[8] = {'Q', 'V', 'B', 'U', 'N', 'D', 'L', 'E'};
constexpr std::uint32_t kVersion = 1;

// The width of T decides how many bytes go out, so callers cast to the field's exact type: a
// 32-bit 1 becomes 01 00 00 00, whatever the machine's own byte order.
template <typename T>
void PutLittleEndian(std::string& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
    }
}

// Reads from a byte buffer, failing (instead of reading past the end) on truncated data.
class Reader
{
public:
    // Keeps a reference only, so the buffer must outlive the reader.
    explicit Reader(const std::vector<std::uint8_t>& bytes) : mBytes(bytes) {}

    template <typename T>
    bool Get(T& value)
    {
        // mOffset never passes the size, so this subtraction cannot wrap. On failure neither the
        // value nor the offset changes.
        if (mBytes.size() - mOffset < sizeof(T))
        {
            return false;
        }
        std::uint64_t result = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
        {
            result |= static_cast<std::uint64_t>(mBytes[mOffset + i]) << (8 * i);
        }
        mOffset += sizeof(T);
        value = static_cast<T>(result);
        return true;
    }

    // The count comes from the file, so it is compared with the bytes left before anything is
    // allocated; a huge length in a damaged file just fails. Comparing this way also avoids an
    // overflow in mOffset + count.
    bool Take(std::uint64_t count, std::vector<std::uint8_t>& out)
    {
        if (mBytes.size() - mOffset < count)
        {
            return false;
        }
        out.assign(mBytes.begin() + static_cast<std::ptrdiff_t>(mOffset),
                   mBytes.begin() + static_cast<std::ptrdiff_t>(mOffset + count));
        mOffset += count;
        return true;
    }

    bool AtEnd() const { return mOffset == mBytes.size(); }

private:
    const std::vector<std::uint8_t>& mBytes;
    std::size_t mOffset = 0;
};

void SetError(std::string* error, std::string text)
{
    if (error != nullptr)
    {
        *error = std::move(text);
    }
}

}  // namespace

AssetBundle::AssetBundle(std::string name, Entries entries)
    : Asset(std::move(name)), mEntries(std::move(entries))
{
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& file, std::string* error)
{
    // This read runs on the frame: a FIFO or a device in the data folder must not stall it.
    std::string kind;
    std::error_code ignored;
    // A missing file passes this test and is reported by the failed open below.
    if (std::filesystem::exists(file, ignored) && !FileReader::IsRegularFile(file, &kind))
    {
        SetError(error, kind);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        SetError(error, "no file at " + file);
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
    {
        SetError(error, "not an asset bundle: " + file);
        return nullptr;
    }
    std::vector<std::uint8_t> rest(bytes.begin() + sizeof(kMagic), bytes.end());
    Reader reader(rest);
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    if (!reader.Get(version) || version != kVersion || !reader.Get(count))
    {
        SetError(error, "unsupported asset bundle version: " + file);
        return nullptr;
    }
    Entries entries;
    // The count is not used to reserve memory: a count that is too large ends at the first entry
    // that cannot be read.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint32_t nameLength = 0;
        std::uint64_t dataLength = 0;
        std::vector<std::uint8_t> name;
        std::vector<std::uint8_t> data;
        // The order of the calls is the file's layout, and each length must be read before the
        // bytes it measures.
        if (!reader.Get(nameLength) || !reader.Take(nameLength, name) || !reader.Get(dataLength) ||
            !reader.Take(dataLength, data))
        {
            SetError(error, "truncated asset bundle: " + file);
            return nullptr;
        }
        entries.emplace_back(std::string(name.begin(), name.end()), std::move(data));
    }
    // The entry count has to account for the file's full length, so leftover bytes reject the
    // bundle.
    if (!reader.AtEnd())
    {
        SetError(error, "trailing data after the last entry: " + file);
        return nullptr;
    }
    return std::make_shared<AssetBundle>(std::filesystem::path(file).filename().string(), std::move(entries));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadFromFileAsync(const std::string& file)
{
    // Only checks that a regular file is there; a file that is no bundle still gets a request, and
    // the failure shows up in GetAssetBundle.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored))
    {
        return nullptr;
    }
    return std::make_shared<AssetBundleRequest>(file);
}

bool AssetBundle::Write(const std::string& file, const Entries& entries)
{
    // The file is assembled in memory first, then replaces whatever was at that path.
    std::string out(kMagic, sizeof(kMagic));
    PutLittleEndian(out, kVersion);
    PutLittleEndian(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [name, data] : entries)
    {
        PutLittleEndian(out, static_cast<std::uint32_t>(name.size()));
        out += name;
        PutLittleEndian(out, static_cast<std::uint64_t>(data.size()));
        out.append(data.begin(), data.end());
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(stream);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : mEntries)
    {
        names.push_back(entry.first);
    }
    return names;
}

bool AssetBundle::Contains(const std::string& name) const
{
    for (const auto& entry : mEntries)
    {
        if (entry.first == name)
        {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& name, AssetKind kind)
{
    if (IsDestroyed())
    {
        return nullptr;
    }
    // The kind is part of the key because one entry can be decoded in several ways: "icon" is
    // cached as "0:icon" for Any and as "4:icon" for Sprite, two separate assets.
    const std::string key = std::to_string(static_cast<int>(kind)) + ":" + name;
    if (auto found = mLoaded.find(key); found != mLoaded.end())
    {
        return found->second;
    }
    // With duplicate names the first entry wins and decides the result, even when it cannot be
    // decoded.
    for (const auto& [entryName, data] : mEntries)
    {
        if (entryName == name)
        {
            auto asset = AssetDecoding::Decode(name, data, kind);
            // A failed decode is not cached, so asking again decodes again.
            if (asset)
            {
                mLoaded[key] = asset;
            }
            return asset;
        }
    }
    return nullptr;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    // FreeResources empties mLoaded, so the assets are destroyed while it still lists them.
    if (unloadAllLoadedObjects)
    {
        for (auto& [key, asset] : mLoaded)
        {
            asset->Destroy();
        }
    }
    Destroy();
}

void AssetBundle::FreeResources()
{
    mEntries.clear();
    // Drops only the bundle's own references; assets that callers still hold stay alive.
    mLoaded.clear();
}

AssetBundleRequest::AssetBundleRequest(std::string file)
    : mFile(std::move(file)), mStartFrame(Time::FrameCount())
{
}

// Requested in frame 10, it is done from frame 11 on. This says only that a frame has passed, not
// that the file was read or is valid.
bool AssetBundleRequest::IsDone() const { return Time::FrameCount() > mStartFrame; }

std::shared_ptr<AssetBundle> AssetBundleRequest::GetAssetBundle()
{
    if (!IsDone())
    {
        return nullptr;
    }
    if (!mLoaded)
    {
        // Set before the read, so a failed load is logged once and not tried again; later calls
        // return the same null.
        mLoaded = true;
        std::string error;
        mBundle = AssetBundle::LoadFromFile(mFile, &error);
        if (!mBundle)
        {
            Log::Error("[AssetBundle] " + error);
        }
    }
    return mBundle;
}

}  // namespace Quorvane::Engine
