/*
 * Holds one expected user id and token and checks a given pair against them, folding byte
 * differences into one value instead of stopping at the first.
 */
#include "host/listing-server/RequestIdentity.h"

#include <utility>

namespace Quorvane::Host::Listing {

RequestIdentity::RequestIdentity(std::string userId, std::string token)
    : mUserId(std::move(userId)), mToken(std::move(token))
{
}

bool RequestIdentity::ConstantTimeEquals(std::string_view given, std::string_view expected)
{
    // Walks the expected text whatever the given length, so only the expected length shows.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // A given text that is too short is padded with zeros; the length difference noted above
        // still makes the result false.
        const unsigned char left = i < given.size() ? static_cast<unsigned char>(given[i]) : 0u;
        difference |= left ^ static_cast<unsigned char>(expected[i]);
    }
    return difference == 0;
}

bool RequestIdentity::Accepts(std::string_view userId, std::string_view token) const
{
    // Without this, an unset identity would match a request with empty values.
    if (mUserId.empty() || mToken.empty())
    {
        return false;
    }
    // Both results are computed before they are combined, so a wrong user id does not skip the
    // token comparison.
    const bool userMatches = ConstantTimeEquals(userId, mUserId);
    const bool tokenMatches = ConstantTimeEquals(token, mToken);
    return userMatches && tokenMatches;
}

}  // namespace Quorvane::Host::Listing
