#pragma once
// Common part of the listing records (PropertyInfo, BuildingInfo, PanoramaInfo): identity, name,
// change time, and the per-item maps of download URL, local file path and display name that
// RetrieveItemPath derives from the record. The records hold plain values and copy deeply.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace Quorvane::Module::Scheme {

class SchemeBase
{
public:
    class PathUtility;
    // Item key -> text; a value may be none (an item whose URL the record lacks).
    using ItemMap = std::map<std::string, std::optional<std::string>>;
    using Ptr = std::shared_ptr<SchemeBase>;

    virtual ~SchemeBase() = default;

    // The record's own folder: its root folder + UID + "/".
    virtual std::string RetrieveDirectoryRoot() const = 0;
    // Rebuilds the three item maps.
    virtual void RetrieveItemPath() = 0;
    virtual std::optional<std::vector<Ptr>> GetChild() const = 0;
    // Member names of the record's item enumeration, in declaration order.
    virtual std::vector<std::string> GetCurrentNodeEnumList() const = 0;

    const std::optional<std::string>& UID() const { return mUID; }
    // The display name; the key is not used.
    const std::optional<std::string>& GetName(const std::string& key = {}) const;
    // "updatedAt" as a UTC time ("2024-05-01T10:20:30.123Z", "2024-05-01 10:20:30"); none, with
    // an error line, when it is absent or not a date.
    std::optional<std::chrono::sys_seconds> UpdateTime() const;

    // Entries of the item maps under the lower-case item name; none (with the lookup's error
    // line) for a missing map or key.
    std::optional<std::string> GetItemUrl(std::string_view enumKey) const;
    std::optional<std::string> GetItemLocalPath(std::string_view enumKey) const;
    std::string GetDownloadInfoLocalizedName(const std::string& key) const;

    const std::optional<ItemMap>& ItemLocalPath() const { return mItemLocalPath; }
    const std::optional<ItemMap>& ItemUrl() const { return mItemUrl; }
    const std::optional<ItemMap>& ItemDownloadName() const { return mItemDownloadName; }

    bool operator==(const SchemeBase&) const = default;

    static std::string ToLower(std::string_view text);

protected:
    SchemeBase() = default;
    SchemeBase(const SchemeBase&) = default;
    SchemeBase& operator=(const SchemeBase&) = default;

    void ReadBase(const Engine::Json& object);
    void WriteBase(Engine::Json& object) const;
    // Creates the three maps when absent and empties them.
    void ResetItemMaps();
    void SetItem(std::string_view enumName, std::optional<std::string> url, std::string localPath,
                 std::string downloadName);
    static std::optional<std::string> Lookup(const std::optional<ItemMap>& map, const std::string& key);

    std::optional<ItemMap> mItemLocalPath;
    std::optional<ItemMap> mItemUrl;
    std::optional<ItemMap> mItemDownloadName;
    std::optional<std::string> mUID;
    std::optional<std::string> mName;
    std::optional<std::string> mUpdateTime;
};

}  // namespace Quorvane::Module::Scheme
