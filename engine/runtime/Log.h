#pragma once
// The engine's log: three levels and a list of sinks (stderr, test capture, the player's output).
// Lines are written as given; the module's texts carry their own "[Class.Method] " origins.
// Secrets registered with AddSecret never reach a sink: every spelling a line may carry them in
// (as they are, or escaped once or twice as JSON string content) is replaced by "***" first.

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

    // Registers a secret until ForgetSecret(id); returns 0 (nothing registered) for values
    // shorter than 4 characters, which would blank out ordinary words and hide nothing.
    static int AddSecret(std::string_view secret);
    static void ForgetSecret(int id);
    static constexpr const char* mSecretMask = "***";

private:
    struct Entry
    {
        int id;
        Sink sink;
    };
    static std::mutex& Mutex();
    static std::vector<Entry>& Sinks();
    struct Secret
    {
        int id;
        std::vector<std::string> spellings;
    };
    static std::vector<Secret>& Secrets();
    static void HideSecrets(std::string& line, const std::vector<Secret>& secrets);
    static bool& StderrEnabled();
};

}  // namespace Quorvane::Engine
