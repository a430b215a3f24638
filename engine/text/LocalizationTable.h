#pragma once
// Keyed texts per culture code ("en-US", "ar", ...), with a default culture and a current one.
// The packaged table is one JSON file per culture under assets/i18n/ (file name = culture code,
// content = an object of key to text). Shared() is the process-wide table the text bindings and
// the module read; it loads the packaged files on first use.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quorvane::Engine {

class LocalizationTable
{
public:
    static LocalizationTable& Shared();

    // Adds every "<culture>.json" of `folder`; returns the number of cultures loaded. Files that
    // do not parse are skipped with an error line, values that are not text with a warning.
    int LoadFolder(const std::string& folder);
    // Adds or replaces one culture from a JSON object text; false (with an error line) when the
    // text is not a JSON object.
    bool LoadCulture(const std::string& culture, const std::string& jsonText);
    void SetText(const std::string& culture, const std::string& key, std::string text);
    void RemoveCulture(const std::string& culture);
    void Clear();
    // Drops everything and loads the packaged files again.
    void Reload();

    void SetDefaultCulture(std::string culture) { mDefaultCulture = std::move(culture); }
    const std::string& GetDefaultCulture() const { return mDefaultCulture; }
    bool SupportsCulture(const std::string& culture) const { return mCultures.count(culture) != 0; }
    // Switches to `culture`; false and no change when it is not supported.
    bool SetCurrentCulture(const std::string& culture);
    // The culture switched to, or the default culture while none was chosen.
    const std::string& GetCurrentCulture() const;
    std::vector<std::string> GetCultures() const;

    // Key lookups in the current culture.
    bool ContainsKey(const std::string& key) const;
    std::optional<std::string> GetText(const std::string& key) const;
    std::vector<std::string> GetKeys(const std::string& culture) const;

private:
    using Texts = std::map<std::string, std::string>;
    const Texts* CurrentTexts() const;

    std::map<std::string, Texts> mCultures;
    std::string mDefaultCulture = "en-US";
    std::optional<std::string> mCurrentCulture;
};

}  // namespace Quorvane::Engine
