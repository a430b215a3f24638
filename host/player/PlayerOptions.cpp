/*
 * Turns the argument list into a checked PlayerOptions value, or into one line of error text.
 * Parse starts from the defaults in the struct and walks the arguments once from left to right,
 * with a small lambda that moves the index on when an option carries a value. Numbers go through
 * two strict helpers, and rules that involve several options are checked after the walk, so the
 * order of the options doesn't matter to them. Nothing is opened or created here; paths are stored
 * as text for the caller.
 */
#include "host/player/PlayerOptions.h"

#include <charconv>

namespace Quorvane::Host {

namespace {

// The whole text has to be the number: from_chars stops at the first character it can't use, so
// "60x" leaves result.ptr short of end and is refused. Empty text, leading spaces and a leading
// plus sign fail too. The decimal separator is a point whatever the process locale says. "nan" and
// "inf" do parse, so the range is up to the caller.
bool ParseNumber(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Same rule as ParseNumber for whole numbers: "12.5" stops at the point and is refused. A value
// too large for int comes back as an error code instead of wrapping round. Negative numbers pass
// and are left to the caller's range check.
bool ParseInteger(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

// The defaults quoted in this text (60, 1280, 720) are written by hand and repeat the initializers
// in PlayerOptions, so a change there has to be made here too.
std::string PlayerOptions::Usage()
{
    return "Usage: quorvane-player --script FILE|- [options]\n"
           "       quorvane-player --window [--script FILE|-] [--exit] [options]\n"
           "Plays a script of host calls and input against the tour module and prints every log line\n"
           "and every call that reaches the host as JSON lines.\n"
           "\n"
           "Options:\n"
           "  --script FILE   the script (JSON Lines); - reads standard input\n"
           "  --out FILE      where the output goes (default: standard output)\n"
           "  --data DIR      the persistent data folder (default: the current folder)\n"
           "  --fps N         frames per second of the fixed clock (default: 60)\n"
           "  --editor        run as the desktop editor (calls to the host are logged, not made)\n"
           "  --language NAME the device language, e.g. English, Arabic (default: from the locale)\n"
           "  --width W       screen width in pixels (default: 1280)\n"
           "  --height H      screen height in pixels (default: 720)\n"
           "  --window        open a window and play on the real clock: a mouse drag is one finger,\n"
           "                  the wheel and ctrl+drag pinch, Escape is the back key, F12 writes\n"
           "                  quorvane-window-N.png; the script, if given, plays first\n"
           "  --exit          with --window: close the window when the script ends\n"
           "  --help          this text\n"
           "\n"
           "Script steps, one JSON object a line (blank lines and lines starting with # are skipped):\n"
           "  {\"host\": \"<entry method>\", \"arg\": <text or any JSON value>}\n"
           "  {\"frames\": N}      run N frames\n"
           "  {\"seconds\": S}     run frames until S more seconds of clock time have passed\n"
           "  {\"show\": PATH}     show a panorama picture or cube-face folder (and draw every frame)\n"
           "  {\"screenshot\": F}  write the main camera's view and the interface, screen-sized, as the PNG\n"
           "                    file F (with \"eye\": \"left\" or \"right\", that eye's view of the "
           "headset)\n";
}

// Stops at the first bad argument, and the half-filled options are dropped with it. The caller
// passes `error` empty, because the numeric options look at whether it is still empty to choose
// their message. When an option is repeated, the last one wins.
std::optional<PlayerOptions> PlayerOptions::Parse(const std::vector<std::string>& arguments,
                                                  std::string& error)
{
    PlayerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // Takes the argument after the current one and steps over it, so the loop doesn't read it
        // again as an option. It is taken as it stands, even when it begins with a dash; that is
        // how "--script -" selects standard input.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size())
            {
                error = argument + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h")
        {
            // The walk goes on after this, so an unknown option later in the list still fails.
            options.help = true;
        }
        else if (argument == "--window")
        {
            options.window = true;
        }
        else if (argument == "--exit")
        {
            options.exitAfterScript = true;
        }
        else if (argument == "--editor")
        {
            options.editor = true;
        }
        else if (argument == "--script")
        {
            if (!value(options.script))
            {
                return std::nullopt;
            }
        }
        else if (argument == "--out")
        {
            if (!value(options.out))
            {
                return std::nullopt;
            }
        }
        else if (argument == "--data")
        {
            if (!value(options.dataFolder))
            {
                return std::nullopt;
            }
        }
        else if (argument == "--language")
        {
            if (!value(options.language))
            {
                return std::nullopt;
            }
        }
        else if (argument == "--fps")
        {
            // The tests run left to right: fetch, parse, then range. The range is written as a
            // negated "inside" test because comparisons with NaN are false, so "nan" is refused
            // here, as are 0 and "inf"; 1000 itself is accepted. Zero has to stay out because main
            // divides by this value to get the clock's step.
            if (!value(text) || !ParseNumber(text, options.fps) ||
                !(options.fps > 0.0 && options.fps <= 1000.0))
            {
                // A missing value has already set "needs a value"; that more exact message is
                // kept, and the range message is used when the text was there but wrong.
                error =
                    error.empty() ? "--fps takes a number of frames per second between 0 and 1000" : error;
                return std::nullopt;
            }
        }
        else if (argument == "--width" || argument == "--height")
        {
            // Both sizes share one parser and one range; the reference picks the field to write.
            int& target = argument == "--width" ? options.width : options.height;
            if (!value(text) || !ParseInteger(text, target) || target < 1 || target > 16384)
            {
                error = error.empty() ? argument + " takes a whole number of pixels from 1 to 16384" : error;
                return std::nullopt;
            }
        }
        else
        {
            // There are no positional arguments, so a bare file name ends here as well.
            error = "unknown option " + argument;
            return std::nullopt;
        }
    }
    // Asking for help needs nothing to play, and a window can be used by hand without a script.
    if (!options.help && options.script.empty() && !options.window)
    {
        error = "--script is required (or --window)";
        return std::nullopt;
    }
    // Closing at the end of the script has a meaning only when there is both a window to close and
    // a script that ends.
    if (options.exitAfterScript && (!options.window || options.script.empty()))
    {
        error = "--exit needs --window and --script";
        return std::nullopt;
    }
    return options;
}

}  // namespace Quorvane::Host
