/*
 * Checks that a text registered with Log::AddSecret reaches the captured log as ***, whether
 * written raw or JSON-escaped once or twice, until ForgetSecret is given the id AddSecret
 * returned.
 */
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

namespace Quorvane::Engine {
namespace {

TEST(LogTest, ARegisteredSecretIsHiddenInEverySpellingUntilItIsForgotten)
{
    Testing::LogCapture logs;
    const int id = Log::AddSecret("to\"k/en");
    ASSERT_NE(id, 0);
    struct Case
    {
        const char* line;
        const char* logged;
    };
    // Two copies side by side log six stars, three per occurrence, while a text lacking the final
    // n is left whole.
    const Case cases[] = {
        {"plain to\"k/en here", "plain *** here"},
        {R"(as JSON {"t":"to\"k/en"})", R"(as JSON {"t":"***"})"},
        {R"(held in a string "{\"t\":\"to\\\"k/en\"}")", R"(held in a string "{\"t\":\"***\"}")"},
        {"twice to\"k/ento\"k/en", "twice ******"},
        {"near miss to\"k/e", "near miss to\"k/e"},
    };
    for (const Case& c : cases)
    {
        Log::Warning(c.line);
        EXPECT_TRUE(logs.Has(c.logged)) << c.line;
    }
    Log::ForgetSecret(id);
    Log::Info("after to\"k/en");
    EXPECT_TRUE(logs.Has("after to\"k/en"));
    // Too short to hide anything but ordinary words.
    EXPECT_EQ(Log::AddSecret("abc"), 0);
    Log::Info("abc");
    EXPECT_TRUE(logs.Has("abc"));
}

}  // namespace
}  // namespace Quorvane::Engine
