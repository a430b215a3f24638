#pragma once
// Hides secrets in text that is about to be logged. Works on the raw text, so what is logged
// keeps its form, and on text that is not valid JSON too: a member is found by its quoted key,
// also inside a JSON document carried as a string (escaped quotes).

#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::Module {

class TokenMask
{
public:
    static constexpr const char* mMask = "***";

    // Replaces the value of every member named `key` with the mask.
    static std::string MaskMember(std::string text, std::string_view key);
    // Replaces every occurrence of each secret value (shorter than 4 characters: left alone,
    // they would blank out ordinary text and hide nothing).
    static std::string MaskValues(std::string text, const std::vector<std::string>& secrets);
    // A parser's error message about `source`: the quoted piece of input it may carry is
    // dropped when `source` holds a member named `key`.
    static std::string MaskParserMessage(std::string message, std::string_view source, std::string_view key);

private:
    // The end of the value that starts at `begin` (the first character after the colon).
    static std::size_t ValueEnd(const std::string& text, std::size_t begin, std::size_t& valueBegin);
};

}  // namespace Quorvane::Module
