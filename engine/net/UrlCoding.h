#pragma once
// Percent-encoding for the pieces of a URL and for URL-encoded form bodies, so that outside text
// (ids, JSON) can never change which resource a request reaches.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorvane::Engine {

class UrlCoding
{
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // One path segment: everything but the unreserved characters is escaped, "/" and "?" included,
    // and a segment of dots only is escaped too, so it cannot climb or stay in the parent folder.
    static std::string EscapePathSegment(std::string_view text);

    // One name or value of an application/x-www-form-urlencoded body: a space becomes "+".
    static std::string EscapeFormComponent(std::string_view text);

    // name=value pairs joined by "&", in the given order.
    static std::string EncodeForm(const Fields& fields);

    // A file URL for an absolute local path (each segment escaped).
    static std::string FileUrlFromPath(std::string_view path);

    // Inverse of percent-encoding ("+" stays "+"); malformed escapes are kept as they are.
    static std::string Unescape(std::string_view text);
};

}  // namespace Quorvane::Engine
