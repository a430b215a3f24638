/*
 * Holds texts by culture and key, fills them from JSON files or single calls, and looks keys up in
 * one culture at a time. LoadFolder passes each file to LoadCulture, which replaces that culture
 * as a whole. Lookups go through CurrentTexts, which takes the chosen culture or else the default
 * one. A key missing there is not searched for in the default culture. The table has no lock, so
 * changes must not overlap with other calls.
 */
#include "engine/text/LocalizationTable.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/JsonRead.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

LocalizationTable& LocalizationTable::Shared()
{
    // The initialiser runs once, at the first call, so the assets path must be valid by then.
    static LocalizationTable table = [] {
        LocalizationTable t;
        t.LoadFolder(Application::GetAssetsPath() + "/i18n");
        return t;
    }();
    return table;
}

int LocalizationTable::LoadFolder(const std::string& folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // Uses the error_code forms so that an unreadable folder doesn't throw. Files are listed
    // before the first is loaded, so an error during listing leaves the table unchanged.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (it->path().extension() == ".json")
        {
            files.push_back(it->path());
        }
    }
    if (error)
    {
        Log::Error("[LocalizationTable] Can't read folder [" + folder + "]: " + error.message());
        return 0;
    }
    int loaded = 0;
    for (const auto& file : files)
    {
        std::ifstream stream(file, std::ios::binary);
        std::ostringstream content;
        content << stream.rdbuf();
        // The stem is the culture code: "en-US.json" loads "en-US".
        if (LoadCulture(file.stem().string(), content.str()))
        {
            ++loaded;
        }
    }
    return loaded;
}

bool LocalizationTable::LoadCulture(const std::string& culture, const std::string& jsonText)
{
    std::optional<Json> document = JsonRead::TryParse(jsonText);
    if (!document || !document->is_object())
    {
        Log::Error("[LocalizationTable] Culture [" + culture + "] is not a JSON object of texts");
        return false;
    }
    // Filled aside and moved in at the end: a refused document leaves the old texts alone, while
    // an accepted one also drops keys added by SetText.
    Texts texts;
    for (const auto& [key, value] : document->items())
    {
        if (!value.is_string())
        {
            Log::Warning("[LocalizationTable] Culture [" + culture + "] key [" + key + "] is not text");
            continue;
        }
        texts[key] = value.get<std::string>();
    }
    mCultures[culture] = std::move(texts);
    return true;
}

void LocalizationTable::SetText(const std::string& culture, const std::string& key, std::string text)
{
    // Creates the culture if it is new, which makes SupportsCulture true for it.
    mCultures[culture][key] = std::move(text);
}

void LocalizationTable::RemoveCulture(const std::string& culture)
{
    mCultures.erase(culture);
    // Forgetting the choice sends lookups back to the default culture.
    if (mCurrentCulture == culture)
    {
        mCurrentCulture.reset();
    }
}

void LocalizationTable::Clear()
{
    mCultures.clear();
    mCurrentCulture.reset();
    // Has to match the member's initial value in the header.
    mDefaultCulture = "en-US";
}

void LocalizationTable::Reload()
{
    // Clear also drops texts set by hand, the chosen culture and a changed default, so callers
    // must set these again.
    Clear();
    LoadFolder(Application::GetAssetsPath() + "/i18n");
}

bool LocalizationTable::SetCurrentCulture(const std::string& culture)
{
    if (!SupportsCulture(culture))
    {
        return false;
    }
    mCurrentCulture = culture;
    return true;
}

const std::string& LocalizationTable::GetCurrentCulture() const
{
    return mCurrentCulture ? *mCurrentCulture : mDefaultCulture;
}

// Sorted by code, as the map keeps them.
std::vector<std::string> LocalizationTable::GetCultures() const
{
    std::vector<std::string> cultures;
    for (const auto& [culture, texts] : mCultures)
    {
        cultures.push_back(culture);
    }
    return cultures;
}

// Null when the culture has no entry, which can happen because the default is not checked when
// set. The pointer leads into mCultures and ends with that culture's entry.
const LocalizationTable::Texts* LocalizationTable::CurrentTexts() const
{
    auto it = mCultures.find(GetCurrentCulture());
    return it == mCultures.end() ? nullptr : &it->second;
}

bool LocalizationTable::ContainsKey(const std::string& key) const
{
    const Texts* texts = CurrentTexts();
    return texts != nullptr && texts->count(key) != 0;
}

// An empty text counts as found; only a missing key or culture gives none.
std::optional<std::string> LocalizationTable::GetText(const std::string& key) const
{
    const Texts* texts = CurrentTexts();
    if (texts == nullptr)
    {
        return std::nullopt;
    }
    auto it = texts->find(key);
    if (it == texts->end())
    {
        return std::nullopt;
    }
    return it->second;
}

// Reads the culture it is given, not the current one. An unknown culture gives an empty list, just
// like one without keys.
std::vector<std::string> LocalizationTable::GetKeys(const std::string& culture) const
{
    std::vector<std::string> keys;
    auto it = mCultures.find(culture);
    if (it != mCultures.end())
    {
        for (const auto& [key, text] : it->second)
        {
            keys.push_back(key);
        }
    }
    return keys;
}

}  // namespace Quorvane::Engine
