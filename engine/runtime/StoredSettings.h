#pragma once
// Stored settings: small text values by key that survive runs of the application. They live in
// one JSON file under the persistent data folder and every change is written at once, through a
// temporary file that is renamed over the old one, so a crash never leaves a half-written file.
// Members the module does not know and values that are no text are kept as they are. A file that
// cannot be read (cut off, empty, not UTF-8, not a regular file) is never overwritten: it is moved
// aside to "StoredSettings.json.unreadable" (then "-1", "-2", ...) with a log line naming where,
// or, when even that fails, left alone while changes last only the run. Process-wide; safe from
// any thread.

#include <string>

namespace Quorvane::Engine {

class StoredSettings
{
public:
    static constexpr const char* mFileName = "StoredSettings.json";

    static bool HasKey(const std::string& key);
    // The stored text, or `fallback` when the key is not stored.
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // The file under the current persistent data folder.
    static std::string GetFilePath();
    // Forgets what was read; the next use reads the file again (a changed data folder is noticed
    // on its own).
    static void Reload();
};

}  // namespace Quorvane::Engine
