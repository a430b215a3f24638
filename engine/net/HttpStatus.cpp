/*
 * Looks up the text for an HTTP status code by a linear scan of a constant table, and returns an
 * empty string for a code that is not listed.
 */
#include "engine/net/HttpStatus.h"

#include <array>
#include <utility>

namespace Quorvane::Engine {

std::string HttpStatus::ReasonPhrase(long code)
{
    // The array size must match the number of rows. Too few rows would leave entries with code 0
    // and a null phrase, and a lookup of 0 would then build a string from null.
    static constexpr std::array<std::pair<long, const char*>, 34> kPhrases = {{
        {100, "Continue"},
        {101, "Switching Protocols"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {206, "Partial Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Payload Too Large"},
        {415, "Unsupported Media Type"},
        {422, "Unprocessable Entity"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
    }};
    for (const auto& [value, phrase] : kPhrases)
    {
        if (value == code)
        {
            return phrase;
        }
    }
    // An unlisted code such as 418 ends here, so callers must be ready for an empty phrase.
    return {};
}

}  // namespace Quorvane::Engine
