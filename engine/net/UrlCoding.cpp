/*
 * Encodes and decodes percent-escaped text with plain loops that hold no state. Each encoder walks
 * its input byte by byte, copies what its own rule lets through and escapes the rest, so a
 * multi-byte UTF-8 character becomes several escapes. Escapes are written with upper-case digits,
 * but decoding accepts either case.
 */
#include "engine/net/UrlCoding.h"

#include <cctype>

namespace Quorvane::Engine {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

// The byte has to be unsigned, since a negative char would index outside kHex. 0xC3 splits into 12
// and 3 and gives %C3.
void AppendEscaped(std::string& out, unsigned char c)
{
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0x0F]);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

std::string UrlCoding::EscapePathSegment(std::string_view text)
{
    // A dot in a.txt passes as unreserved, but a segment of nothing else is escaped: ".." becomes
    // %2E%2E.
    const bool onlyDots = !text.empty() && text.find_first_not_of('.') == std::string_view::npos;
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) && !(onlyDots && c == '.'))
        {
            out.push_back(ch);
        }
        else
        {
            AppendEscaped(out, c);
        }
    }
    return out;
}

std::string UrlCoding::EscapeFormComponent(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        // Unlike the path rule, this set keeps "*" and escapes "~". A literal "+" becomes %2B, so
        // it cannot be mistaken for a space.
        if (std::isalnum(c) != 0 || c == '*' || c == '-' || c == '.' || c == '_')
        {
            out.push_back(ch);
        }
        else if (c == ' ')
        {
            out.push_back('+');
        }
        else
        {
            AppendEscaped(out, c);
        }
    }
    return out;
}

std::string UrlCoding::EncodeForm(const Fields& fields)
{
    std::string out;
    for (const auto& [name, value] : fields)
    {
        // Even a field with an empty name and value leaves "=", so out is empty only before the
        // first field.
        if (!out.empty())
        {
            out.push_back('&');
        }
        out += EscapeFormComponent(name);
        out.push_back('=');
        out += EscapeFormComponent(value);
    }
    return out;
}

std::string UrlCoding::FileUrlFromPath(std::string_view path)
{
    std::string out = "file://";
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        std::string_view segment = path.substr(start, end - start);
        // Dots are real folder names here ("." and ".." resolve on the local file system anyway).
        for (char ch : segment)
        {
            const auto c = static_cast<unsigned char>(ch);
            if (IsUnreserved(c))
            {
                out.push_back(ch);
            }
            else
            {
                AppendEscaped(out, c);
            }
        }
        // A path ending in a slash takes one last round with an empty segment and stops here.
        if (slash == std::string_view::npos)
        {
            break;
        }
        out.push_back('/');
        start = slash + 1;
    }
    return out;
}

std::string UrlCoding::Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must lie inside the text, so a trailing "%4" is copied as it is. Decoded
        // output is not read again: "%2541" gives "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size())
        {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace Quorvane::Engine
