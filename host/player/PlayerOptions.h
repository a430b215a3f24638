#pragma once
// Command-line options of the desktop player.

#include <optional>
#include <string>
#include <vector>

namespace Quorvane::Host {

struct PlayerOptions
{
    std::string script;      // file path, or "-" for standard input
    std::string out;         // file path; empty means standard output
    std::string dataFolder;  // the persistent data folder
    double fps = 60.0;       // frames per second of the fixed clock
    bool editor = false;     // desktop editor mode
    std::string language;    // device language name; empty means from the process locale
    int width = 1280;        // screen size in pixels
    int height = 720;
    bool window = false;           // open a window for a person (the script, if any, plays first)
    bool exitAfterScript = false;  // with --window: close when the script ends
    bool help = false;

    // Parses argv; on failure returns nullopt and fills `error`.
    static std::optional<PlayerOptions> Parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string Usage();
};

}  // namespace Quorvane::Host
