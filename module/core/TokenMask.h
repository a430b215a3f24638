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

    // Replaces the value of every member named `key` with the mask, however JSON spells the key
    // (escapes included): a string keeps its quotes, any other value (number, literal, object,
    // array) is replaced whole by `bareMask`. Documents held in strings are masked inside.
    static std::string MaskMember(std::string text, std::string_view key, std::string_view bareMask = mMask);
    // Replaces every occurrence of each secret value (shorter than 4 characters: left alone,
    // they would blank out ordinary text and hide nothing).
    static std::string MaskValues(std::string text, const std::vector<std::string>& secrets);
    // A parser's error message about `source`: the quoted piece of input it may carry is
    // dropped when `source` holds a member named `key`.
    static std::string MaskParserMessage(std::string message, std::string_view source, std::string_view key);

private:
    // Reads the text as JSON: keys compared decoded, strings holding documents masked inside.
    static std::string MaskDecodedKeys(std::string text, std::string_view key, std::string_view bareMask);
    // Finds the key as written, plainly or with escaped quotes (a document held in a string).
    static std::string MaskLiteralKeys(std::string text, std::string_view key, std::string_view bareMask);
    // Masks the value starting at `begin`; returns where the text goes on after the mask.
    static std::size_t MaskValueAt(std::string& text, std::size_t begin, std::string_view bareMask);
    // The end of the value that starts at `begin` (the first character after the colon).
    static std::size_t ValueEnd(const std::string& text, std::size_t begin, std::size_t& valueBegin);
};

}  // namespace Quorvane::Module
