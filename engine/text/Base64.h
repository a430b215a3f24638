#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding). Decoding skips the white space that XMP and
// MIME writers put between lines and refuses anything else that is not Base64.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::Engine {

class Base64
{
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // None for a character outside the alphabet, misplaced padding or a dangling sixth of a byte.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text,
                                                           std::string* error = nullptr);
};

}  // namespace Quorvane::Engine
