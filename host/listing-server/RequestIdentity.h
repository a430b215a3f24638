#pragma once
// Who may use the server: one user id and its access token, as the module sends them in the
// "Quorvane-User-Id" and "Quorvane-Token" headers. The token is compared in constant time and is
// never written anywhere.

#include <string>
#include <string_view>

namespace Quorvane::Host::Listing {

class RequestIdentity
{
public:
    RequestIdentity(std::string userId, std::string token);

    // True only when both headers are present and match.
    bool Accepts(std::string_view userId, std::string_view token) const;

    // Compares without an early exit, so the time taken tells nothing about where texts differ.
    static bool ConstantTimeEquals(std::string_view given, std::string_view expected);

private:
    std::string mUserId;
    std::string mToken;
};

}  // namespace Quorvane::Host::Listing
