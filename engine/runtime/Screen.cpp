/*
 * Reaches the screen values through the current Runtime, looked up on each call. Without one,
 * reads see constant defaults, while writes are reported and land in a scratch state. The setters
 * check their input first, so a refused value never gets as far as Write.
 */
#include "engine/runtime/Screen.h"

#include <cmath>

#include "engine/runtime/Contract.h"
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
    // Wiped so that no earlier lost change lingers.
    discarded = {};
    return discarded;
}

void Screen::SetSize(int width, int height)
{
    QUORVANE_EXPECT_VOID(width > 0 && height > 0);
    ScreenState& state = Write();
    state.width = width;
    state.height = height;
}

void Screen::SetDpi(float dpi)
{
    QUORVANE_EXPECT_VOID(std::isfinite(dpi) && dpi > 0.0f);
    Write().dpi = dpi;
}

}  // namespace Quorvane::Engine
