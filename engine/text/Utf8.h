#pragma once
// UTF-8 to code points and back. Malformed bytes decode as U+FFFD, so any input is safe to lay out.

#include <string>
#include <string_view>

namespace Quorvane::Engine {

class Utf8
{
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view codePoints);
    static void Append(std::string& out, char32_t codePoint);
};

}  // namespace Quorvane::Engine
