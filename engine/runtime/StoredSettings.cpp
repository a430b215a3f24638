#include "engine/runtime/StoredSettings.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json/JsonRead.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

namespace {

struct SettingsState
{
    std::mutex mutex;
    bool loaded = false;
    std::string loadedPath;
    // The whole file as read: members of other owners and values that are no text are kept and
    // written back unchanged.
    nlohmann::json document = nlohmann::json::object();
    // Set when a file that could not be read could not be moved aside either: it is then never
    // overwritten, and changes last only this run.
    bool mayWrite = true;
};

SettingsState& State()
{
    static SettingsState state;
    return state;
}

std::string PathFor(const std::string& folder) { return folder + "/" + StoredSettings::mFileName; }

// The first free name next to the file for a copy that could not be read.
std::string AsideName(const std::string& path)
{
    std::error_code error;
    std::string aside = path + ".unreadable";
    for (int n = 1;
         std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found; ++n)
    {
        aside = path + ".unreadable-" + std::to_string(n);
    }
    return aside;
}

// Why the file at `path` cannot be used as the settings file, or empty when it was read into
// `document`. A missing file is no problem: there are no settings yet.
std::string ReadDocument(const std::string& path, nlohmann::json& document, bool& exists)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    exists = status.type() != std::filesystem::file_type::not_found;
    if (!exists)
    {
        return {};
    }
    if (status.type() != std::filesystem::file_type::regular)
    {
        return "it is not a regular file";
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return "it cannot be opened";
    }
    std::stringstream text;
    text << file.rdbuf();
    if (file.bad())
    {
        return "it cannot be read";
    }
    const std::string content = text.str();
    if (!JsonRead::IsWithinDepth(content))
    {
        return "it nests too deep";
    }
    document = nlohmann::json::parse(content, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        return "it is not a JSON object (empty, cut off or not UTF-8)";
    }
    return {};
}

// A file that cannot be read is never overwritten: it is moved aside first, and when that fails
// it stays and nothing is written this run.
void LoadLocked(SettingsState& state)
{
    std::string path = PathFor(Application::GetPersistentDataPath());
    if (state.loaded && state.loadedPath == path)
    {
        return;
    }
    state.loaded = true;
    state.loadedPath = path;
    state.document = nlohmann::json::object();
    state.mayWrite = true;
    bool exists = false;
    nlohmann::json document;
    const std::string problem = ReadDocument(path, document, exists);
    if (!exists)
    {
        return;
    }
    if (problem.empty())
    {
        state.document = std::move(document);
        return;
    }
    const std::string aside = AsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) == 0)
    {
        Log::Warning("[StoredSettings] " + path + " could not be read (" + problem + "); moved it to " +
                     aside + " and started without stored settings");
        return;
    }
    state.mayWrite = false;
    Log::Error("[StoredSettings] " + path + " could not be read (" + problem +
               ") nor moved aside; it is kept as it is and changes last only this run");
}

bool WriteAll(const std::string& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    written = ::fsync(::fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void SaveLocked(const SettingsState& state)
{
    if (!state.mayWrite)
    {
        return;
    }
    std::string text = state.document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!WriteAll(state.loadedPath, text))
    {
        Log::Error("[StoredSettings] Could not write " + state.loadedPath +
                   "; the change lasts only this run");
    }
}

}  // namespace

bool StoredSettings::HasKey(const std::string& key)
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
    return state.document.contains(key);
}

std::string StoredSettings::GetString(const std::string& key, const std::string& fallback)
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
    auto found = state.document.find(key);
    if (found == state.document.end())
    {
        return fallback;
    }
    if (!found->is_string())
    {
        Log::Warning("[StoredSettings] " + key + " holds a " + found->type_name() +
                     ", not a text; it is kept and read as the fallback");
        return fallback;
    }
    return found->get<std::string>();
}

void StoredSettings::SetString(const std::string& key, const std::string& value)
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
    state.document[key] = value;
    SaveLocked(state);
}

void StoredSettings::DeleteKey(const std::string& key)
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
    if (state.document.erase(key) > 0)
    {
        SaveLocked(state);
    }
}

void StoredSettings::DeleteAll()
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
    state.document = nlohmann::json::object();
    SaveLocked(state);
}

std::string StoredSettings::GetFilePath() { return PathFor(Application::GetPersistentDataPath()); }

void StoredSettings::Reload()
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
    state.document = nlohmann::json::object();
}

}  // namespace Quorvane::Engine
