#include "engine/runtime/Log.h"

#include <cstdio>

namespace Quorvane::Engine {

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
    }
    if (toStderr)
    {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    }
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
