/*
 * Turns a logged text into one masked line and hands it to stderr and the sinks. Under the shared
 * mutex, Write copies the sink list and the stderr setting and hides the registered secrets in its
 * own copy of the text, then releases the mutex before any output. AddSecret prepares the
 * spellings that HideSecrets looks for, so masking a line is plain text replacement.
 */
#include "engine/runtime/Log.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace Quorvane::Engine {

// Built on first use, so logging also works from another file's static initializers. Callers of
// Sinks, Secrets and StderrEnabled must hold this mutex.
std::mutex& Log::Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<Log::Entry>& Log::Sinks()
{
    static std::vector<Entry> sinks;
    return sinks;
}

std::vector<Log::Secret>& Log::Secrets()
{
    static std::vector<Secret> secrets;
    return secrets;
}

namespace {

// `text` as the content of a JSON string, spelled as the JSON writer spells it.
std::string Escaped(std::string_view text)
{
    const std::string quoted =
        nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The dump has a quote at both ends; only the text between them is wanted.
    return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

void Log::HideSecrets(std::string& line, const std::vector<Secret>& secrets)
{
    const std::string_view mask = mSecretMask;
    for (const Secret& secret : secrets)
    {
        for (const std::string& spelling : secret.spellings)
        {
            for (std::size_t at = line.find(spelling); at != std::string::npos; at = line.find(spelling, at))
            {
                line.replace(at, spelling.size(), mask);
                // Continues after the mask, so the mask and the text behind it cannot form a new
                // match.
                at += mask.size();
            }
        }
    }
}

int Log::AddSecret(std::string_view secret)
{
    if (secret.size() < 4)
    {
        return 0;
    }
    static int nextId = 1;
    Secret entry{0, {std::string(secret)}};
    // Each round escapes the last spelling again: a"bc gives a\"bc and then a\\\"bc. A secret with
    // nothing to escape keeps a single spelling.
    for (int level = 0; level < 2; ++level)
    {
        std::string next = Escaped(entry.spellings.back());
        if (next != entry.spellings.back())
        {
            entry.spellings.push_back(std::move(next));
        }
    }
    // Longest first, so that a spelling containing another is hidden whole.
    std::ranges::sort(entry.spellings,
                      [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::lock_guard lock(Mutex());
    const int id = nextId++;
    entry.id = id;
    Secrets().push_back(std::move(entry));
    return id;
}

void Log::ForgetSecret(int id)
{
    std::lock_guard lock(Mutex());
    std::erase_if(Secrets(), [id](const Secret& secret) { return secret.id == id; });
}

bool& Log::StderrEnabled()
{
    static bool enabled = true;
    return enabled;
}

const char* Log::LevelName(LogLevel level)
{
    switch (level)
    {
        case LogLevel::Information:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text)
{
    std::string line(text);
    std::vector<Entry> sinks;
    bool toStderr = false;
    {
        std::lock_guard lock(Mutex());
        sinks = Sinks();
        toStderr = StderrEnabled();
        HideSecrets(line, Secrets());
    }
    if (toStderr)
    {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    }
    // Called without the mutex, so a sink may itself log, or add and remove sinks, while this loop
    // walks the copied list.
    for (const Entry& entry : sinks)
    {
        entry.sink(level, line);
    }
}

int Log::AddSink(Sink sink)
{
    static int nextId = 1;
    std::lock_guard lock(Mutex());
    int id = nextId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id)
{
    std::lock_guard lock(Mutex());
    std::erase_if(Sinks(), [id](const Entry& entry) { return entry.id == id; });
}

void Log::SetStderrEnabled(bool enabled)
{
    std::lock_guard lock(Mutex());
    StderrEnabled() = enabled;
}

}  // namespace Quorvane::Engine
