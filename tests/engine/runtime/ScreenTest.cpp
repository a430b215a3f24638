/*
 * Checks that Screen takes a positive size and density and refuses others as broken preconditions.
 * Depending on Contract::kAborts, a refused change ends the process, seen from a death test, or
 * logs one contract error and leaves the earlier values in place. The checks make a Runtime first,
 * since Screen has no state to change without one.
 */
#include "engine/runtime/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/runtime/Contract.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/LogCapture.h"

namespace Quorvane::Engine {
namespace {

// Layouts divide by the screen's size and scale by its density: nonsense from the host is refused.
TEST(ScreenDeathTest, ASizeOrDensityThatIsNotPositiveIsRefused)
{
    const struct
    {
        std::function<void()> change;
        std::string condition;
    } cases[] = {
        {[] { Screen::SetSize(0, 720); }, "width > 0 && height > 0"},
        {[] { Screen::SetSize(1280, -1); }, "width > 0 && height > 0"},
        {[] { Screen::SetDpi(0.0f); }, "std::isfinite(dpi) && dpi > 0.0f"},
        {[] { Screen::SetDpi(-160.0f); }, "std::isfinite(dpi) && dpi > 0.0f"},
        {[] { Screen::SetDpi(std::numeric_limits<float>::quiet_NaN()); }, "std::isfinite(dpi) && dpi > 0.0f"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.condition);
        if constexpr (Contract::kAborts)
        {
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            // The runtime is made inside the statement, so it exists in the child process that is
            // to die and not in the parent.
            EXPECT_DEATH(
                {
                    Runtime runtime;
                    c.change();
                },
                "Screen::Set(Size|Dpi): precondition failed");
        }
        else
        {
            Runtime runtime;
            // Known good values come first, so that a refused call that still changed size or
            // density would be seen.
            Screen::SetSize(800, 600);
            Screen::SetDpi(320.0f);
            Testing::LogCapture logs;
            c.change();
            EXPECT_EQ(logs.CountPrefix("[Contract] Screen::Set"), 1);
            EXPECT_EQ(Screen::GetWidth(), 800);
            EXPECT_EQ(Screen::GetHeight(), 600);
            EXPECT_EQ(Screen::GetDpi(), 320.0f);
        }
    }
}

TEST(ScreenTest, APositiveSizeAndDensityAreTaken)
{
    Runtime runtime;
    Screen::SetSize(1, 2);
    Screen::SetDpi(0.5f);
    EXPECT_EQ(Screen::GetWidth(), 1);
    EXPECT_EQ(Screen::GetHeight(), 2);
    EXPECT_EQ(Screen::GetDpi(), 0.5f);
}

}  // namespace
}  // namespace Quorvane::Engine
