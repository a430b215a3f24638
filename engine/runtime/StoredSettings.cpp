#include "engine/runtime/StoredSettings.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

namespace {

struct SettingsState
{
    std::mutex mutex;
    bool loaded = false;
    std::string loadedPath;
    std::map<std::string, std::string> values;
};

SettingsState& State()
{
    static SettingsState state;
    return state;
}

std::string PathFor(const std::string& folder) { return folder + "/" + StoredSettings::mFileName; }

// A file that is not an object of texts is reported and ignored; it is replaced on the next change.
void LoadLocked(SettingsState& state)
{
    std::string path = PathFor(Application::GetPersistentDataPath());
    if (state.loaded && state.loadedPath == path)
    {
        return;
    }
    state.loaded = true;
    state.loadedPath = path;
    state.values.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return;
    }
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        Log::Warning("[StoredSettings] " + path +
                     " is not a settings file; starting without stored settings");
        return;
    }
    for (const auto& [key, value] : document.items())
    {
        if (value.is_string())
        {
            state.values[key] = value.get<std::string>();
        }
    }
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
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : state.values)
    {
        document[key] = value;
    }
    std::string text = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    return state.values.contains(key);
}

std::string StoredSettings::GetString(const std::string& key, const std::string& fallback)
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
    auto found = state.values.find(key);
    return found != state.values.end() ? found->second : fallback;
}

void StoredSettings::SetString(const std::string& key, const std::string& value)
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
    state.values[key] = value;
    SaveLocked(state);
}

void StoredSettings::DeleteKey(const std::string& key)
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
    if (state.values.erase(key) > 0)
    {
        SaveLocked(state);
    }
}

void StoredSettings::DeleteAll()
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
    state.values.clear();
    SaveLocked(state);
}

std::string StoredSettings::GetFilePath() { return PathFor(Application::GetPersistentDataPath()); }

void StoredSettings::Reload()
{
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
    state.values.clear();
}

}  // namespace Quorvane::Engine
