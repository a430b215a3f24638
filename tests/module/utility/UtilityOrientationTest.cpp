/*
 * Checks how an orientation key sets the screen's orientation and its rotation permissions. Each
 * case begins from the same known screen, applies one key and reads everything back. Keys that
 * match nothing must leave the screen as it was.
 */
#include "module/utility/UtilityOrientation.h"

#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Screen.h"
#include "tests/support/LogCapture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::Utility::UtilityOrientation;

TEST(UtilityOrientationTest, KeysSetOrientationAndRotationPermissions)
{
    struct Case
    {
        // May be absent; the log then shows an empty key.
        std::optional<std::string> key;
        ScreenOrientation orientation;
        bool autoRotate;
    };
    // Each case starts from a fixed landscape screen without automatic rotation.
    const Case cases[] = {
        {"auto", ScreenOrientation::AutoRotation, true},
        {"portrait", ScreenOrientation::Portrait, false},
        {"landscapeLeft", ScreenOrientation::LandscapeLeft, false},
        {"Portrait", ScreenOrientation::LandscapeRight, false},
        {"landscapeRight", ScreenOrientation::LandscapeRight, false},
        {std::nullopt, ScreenOrientation::LandscapeRight, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key.value_or("(none)"));
        Runtime runtime;  // a fresh screen for each case
        Quorvane::Testing::LogCapture logs;
        Screen::SetOrientation(ScreenOrientation::LandscapeRight);
        // Starts with rotation off, so only the "auto" case may end with the permissions on.
        UtilityOrientation::SetAutoScreenRotation(false);
        UtilityOrientation::SetScreenOrientation(c.key);
        EXPECT_TRUE(
            logs.Has("[UtilityOrientation.SetScreenOrientation] Orientation key = " + c.key.value_or("")));
        // Matching is case-sensitive: "Portrait" is no known key, so LandscapeRight from the start
        // of the case remains.
        EXPECT_EQ(Screen::GetOrientation(), c.orientation);
        EXPECT_EQ(Screen::GetAutorotateToPortrait(), c.autoRotate);
        EXPECT_EQ(Screen::GetAutorotateToPortraitUpsideDown(), c.autoRotate);
        EXPECT_EQ(Screen::GetAutorotateToLandscapeLeft(), c.autoRotate);
        EXPECT_EQ(Screen::GetAutorotateToLandscapeRight(), c.autoRotate);
    }
}
