/*
 * Looks up the reason phrase for a table of HTTP status codes; a code without one, such as 0 or
 * 299, gives an empty string and not an error.
 */
#include "engine/net/HttpStatus.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

TEST(HttpStatusTest, KnownCodesHaveTheirStandardPhraseOthersNone)
{
    const struct
    {
        long code;
        const char* phrase;
    } cases[] = {{200, "OK"},
                 {201, "Created"},
                 {304, "Not Modified"},
                 {404, "Not Found"},
                 {500, "Internal Server Error"},
                 {0, ""},
                 {299, ""},
                 {999, ""}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(HttpStatus::ReasonPhrase(c.code), c.phrase) << c.code;
    }
}

}  // namespace
}  // namespace Quorvane::Engine
