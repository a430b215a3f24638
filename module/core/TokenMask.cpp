#include "module/core/TokenMask.h"

#include <cstdint>
#include <optional>

#include "engine/json/Json.h"

namespace Quorvane::Module {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t SkipSpaces(const std::string& text, std::size_t at)
{
    while (at < text.size() && IsSpace(text[at]))
    {
        ++at;
    }
    return at;
}

// Past the quote that closes the key at `at`: `"` or `\"` (a key inside a string-held document).
std::size_t AfterClosingQuote(const std::string& text, std::size_t at)
{
    if (at < text.size() && text[at] == '"')
    {
        return at + 1;
    }
    if (at + 1 < text.size() && text[at] == '\\' && text[at + 1] == '"')
    {
        return at + 2;
    }
    return std::string::npos;
}

// Appends the UTF-8 form of `code`.
void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Four hex digits at `at`, or none.
std::optional<std::uint32_t> Hex4(const std::string& text, std::size_t at)
{
    if (at + 4 > text.size())
    {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
    {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
        {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Reads the string literal whose opening quote is at `open`: its decoded content, and the index
// of its closing quote (text.size() when it is cut off). Broken escapes are kept as written.
std::size_t ReadString(const std::string& text, std::size_t open, std::string& decoded)
{
    decoded.clear();
    std::size_t at = open + 1;
    while (at < text.size() && text[at] != '"')
    {
        if (text[at] != '\\' || at + 1 >= text.size())
        {
            decoded += text[at++];
            continue;
        }
        const char escape = text[at + 1];
        static const std::string kFrom = "\"\\/bfnrt";
        static const std::string kTo = "\"\\/\b\f\n\r\t";
        if (const std::size_t simple = kFrom.find(escape); simple != std::string::npos)
        {
            decoded += kTo[simple];
            at += 2;
            continue;
        }
        std::optional<std::uint32_t> code = escape == 'u' ? Hex4(text, at + 2) : std::nullopt;
        if (!code)
        {
            decoded += text[at++];
            continue;
        }
        at += 6;
        if (*code >= 0xD800 && *code < 0xDC00 && at + 1 < text.size() && text[at] == '\\' &&
            text[at + 1] == 'u')
        {
            if (std::optional<std::uint32_t> low = Hex4(text, at + 2); low && *low >= 0xDC00 && *low < 0xE000)
            {
                *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                at += 6;
            }
        }
        AppendUtf8(decoded, *code);
    }
    return at;
}

// `text` as the content of a JSON string.
std::string Encoded(const std::string& text)
{
    const std::string quoted =
        Quorvane::Engine::Json(text).dump(-1, ' ', false, Quorvane::Engine::Json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2);
}

// The end of the object or array that opens at `open`: past its closing bracket, or the end of
// the text when it is cut off. Strings inside are skipped.
std::size_t CompositeEnd(const std::string& text, std::size_t open)
{
    int depth = 0;
    std::string ignored;
    for (std::size_t at = open; at < text.size(); ++at)
    {
        const char c = text[at];
        if (c == '"')
        {
            at = ReadString(text, at, ignored);
        }
        else if (c == '{' || c == '[')
        {
            ++depth;
        }
        else if ((c == '}' || c == ']') && --depth == 0)
        {
            return at + 1;
        }
    }
    return text.size();
}

}  // namespace

std::string TokenMask::MaskDecodedKeys(std::string text, std::string_view key, std::string_view bareMask)
{
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        if (text[at] != '"')
        {
            continue;
        }
        const std::size_t close = ReadString(text, at, decoded);
        const std::size_t colon = SkipSpaces(text, close + 1);
        if (decoded == key && close < text.size() && colon < text.size() && text[colon] == ':')
        {
            at = MaskValueAt(text, SkipSpaces(text, colon + 1), bareMask) - 1;
            continue;
        }
        // A document held in a string: masked inside, written back escaped as before.
        if (decoded.find('"') != std::string::npos)
        {
            std::string inner = MaskDecodedKeys(decoded, key, bareMask);
            if (inner != decoded)
            {
                const std::string written = Encoded(inner);
                text.replace(at + 1, close - at - 1, written);
                at += written.size() + 1;
                continue;
            }
        }
        at = close;
    }
    return text;
}

std::size_t TokenMask::MaskValueAt(std::string& text, std::size_t begin, std::string_view bareMask)
{
    if (begin >= text.size())
    {
        text += mMask;
        return text.size();
    }
    std::string ignored;
    std::size_t end = 0;
    std::string_view mask = bareMask;
    if (text[begin] == '"')
    {
        // The quotes stay; only what they hold is hidden.
        const std::size_t close = ReadString(text, begin, ignored);
        text.replace(begin + 1, close - begin - 1, mMask);
        return begin + 1 + std::string_view(mMask).size() + 1;
    }
    if (text[begin] == '{' || text[begin] == '[')
    {
        end = CompositeEnd(text, begin);
    }
    else
    {
        end = begin;
        while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
               !IsSpace(text[end]))
        {
            ++end;
        }
    }
    text.replace(begin, end - begin, mask);
    return begin + mask.size();
}

std::size_t TokenMask::ValueEnd(const std::string& text, std::size_t begin, std::size_t& valueBegin)
{
    if (begin < text.size() && text[begin] == '"')
    {
        // A plain string: ends at the first quote not escaped.
        valueBegin = begin + 1;
        std::size_t at = valueBegin;
        while (at < text.size() && text[at] != '"')
        {
            at += text[at] == '\\' ? 2 : 1;
        }
        return at < text.size() ? at : text.size();
    }
    if (begin < text.size() && text[begin] == '\\')
    {
        // A string inside a string: opened by a run of backslashes and a quote, closed by the
        // next quote together with the backslashes before it.
        std::size_t quote = text.find('"', begin);
        if (quote == std::string::npos)
        {
            valueBegin = begin;
            return text.size();
        }
        valueBegin = quote + 1;
        std::size_t close = text.find('"', valueBegin);
        if (close == std::string::npos)
        {
            return text.size();
        }
        while (close > valueBegin && text[close - 1] == '\\')
        {
            --close;
        }
        return close;
    }
    // A number, literal or anything else: up to the next separator.
    valueBegin = begin;
    std::size_t at = begin;
    while (at < text.size() && text[at] != ',' && text[at] != '}' && text[at] != ']' && text[at] != '\\' &&
           !IsSpace(text[at]))
    {
        ++at;
    }
    return at;
}

std::string TokenMask::MaskLiteralKeys(std::string text, std::string_view key, std::string_view bareMask)
{
    if (key.empty())
    {
        return text;
    }
    std::size_t search = 0;
    while (true)
    {
        std::size_t found = text.find(key, search);
        if (found == std::string::npos)
        {
            return text;
        }
        search = found + key.size();
        if (found == 0 || text[found - 1] != '"')
        {
            continue;
        }
        std::size_t after = AfterClosingQuote(text, found + key.size());
        if (after == std::string::npos)
        {
            continue;
        }
        std::size_t colon = SkipSpaces(text, after);
        if (colon >= text.size() || text[colon] != ':')
        {
            continue;
        }
        std::size_t valueBegin = 0;
        std::size_t valueEnd = ValueEnd(text, SkipSpaces(text, colon + 1), valueBegin);
        if (valueEnd < valueBegin)
        {
            continue;
        }
        const bool quoted = valueBegin > 0 && (text[valueBegin - 1] == '"');
        const std::string_view mask = quoted || valueEnd == valueBegin ? std::string_view(mMask) : bareMask;
        if (text.compare(valueBegin, valueEnd - valueBegin, mask) != 0)
        {
            text.replace(valueBegin, valueEnd - valueBegin, mask);
        }
        search = valueBegin + mask.size();
    }
}

std::string TokenMask::MaskMember(std::string text, std::string_view key, std::string_view bareMask)
{
    // Keys spelled with escapes, values that are objects or arrays and documents held in strings
    // are found by reading the text as JSON; keys spelled plainly are found even where that
    // reading goes astray (cut off or mangled text).
    return MaskLiteralKeys(MaskDecodedKeys(std::move(text), key, bareMask), key, bareMask);
}

std::string TokenMask::MaskValues(std::string text, const std::vector<std::string>& secrets)
{
    for (const std::string& secret : secrets)
    {
        if (secret.size() < 4)
        {
            continue;
        }
        std::size_t at = 0;
        while ((at = text.find(secret, at)) != std::string::npos)
        {
            text.replace(at, secret.size(), mMask);
            at += std::string_view(mMask).size();
        }
    }
    return text;
}

std::string TokenMask::MaskParserMessage(std::string message, std::string_view source, std::string_view key)
{
    // An escape may spell the key in a way no search for it finds.
    if (source.find(key) == std::string_view::npos && source.find("\\u") == std::string_view::npos)
    {
        return message;
    }
    std::size_t quoted = message.find("; last read:");
    if (quoted != std::string::npos)
    {
        message.erase(quoted);
    }
    return message;
}

}  // namespace Quorvane::Module
