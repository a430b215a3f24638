#pragma once
// The engine's log: three levels and a list of sinks (stderr, test capture, the player's output).
// Lines are written as given; the module's texts carry their own "[Class.Method] " origins.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::Engine {

enum class LogLevel
{
    Information,
    Warning,
    Error,
};

class Log
{
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text) { Write(LogLevel::Information, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink. Sinks are called in the order they were added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The stderr sink is on by default; the player and tests turn it off.
    static void SetStderrEnabled(bool enabled);

    static const char* LevelName(LogLevel level);

private:
    struct Entry
    {
        int id;
        Sink sink;
    };
    static std::mutex& Mutex();
    static std::vector<Entry>& Sinks();
    static bool& StderrEnabled();
};

}  // namespace Quorvane::Engine
