#include "module/core/TokenMask.h"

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

}  // namespace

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

std::string TokenMask::MaskMember(std::string text, std::string_view key)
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
        text.replace(valueBegin, valueEnd - valueBegin, mMask);
        search = valueBegin + std::string_view(mMask).size();
    }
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
    if (source.find(key) == std::string_view::npos)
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
