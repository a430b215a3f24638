#include "engine/runtime/Screen.h"

#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

const ScreenState& Screen::Read()
{
    static const ScreenState defaults{};
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->GetScreen() : defaults;
}

ScreenState& Screen::Write()
{
    if (Runtime* runtime = Runtime::Current())
    {
        return runtime->GetScreen();
    }
    Runtime::ReportMissing("Screen");
    // Somewhere for the lost change to go; nothing reads it.
    static ScreenState discarded;
    discarded = {};
    return discarded;
}

}  // namespace Quorvane::Engine
