/*
 * Cuts the body at each '&', then each piece at its first '=', and decodes both halves. The first
 * bad escape or repeated name ends the parse with no form at all, so a caller never works on part
 * of a body.
 */
#include "host/listing-server/FormBody.h"

namespace Quorvane::Host::Listing {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::string> FormBody::Decode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
        {
            decoded += ' ';
        }
        else if (text[i] == '%')
        {
            // Both digits must lie inside the text: for "%4", i + 2 equals the size and the escape
            // is refused. "%4A" gives 4 * 16 + 10 = 74, the letter J.
            const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0)
            {
                return std::nullopt;
            }
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
        else
        {
            decoded += text[i];
        }
    }
    return decoded;
}

std::optional<FormBody> FormBody::Parse(std::string_view body, std::string& error)
{
    FormBody form;
    std::size_t start = 0;
    while (start < body.size())
    {
        std::size_t end = body.find('&', start);
        end = end == std::string_view::npos ? body.size() : end;
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty())
        {
            continue;
        }
        // Cutting comes before decoding, so "%26" and "%3D" stay text. Without '=' the whole piece
        // is the name: "a&b=1" gives a an empty value.
        const std::size_t equals = pair.find('=');
        std::optional<std::string> name = Decode(pair.substr(0, equals));
        std::optional<std::string> value =
            Decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!name || !value)
        {
            error = "the form body has an incomplete percent escape";
            return std::nullopt;
        }
        // Names are compared decoded, so "a=1&%61=2" is a repeat.
        if (form.Find(*name) != nullptr)
        {
            error = "the form field \"" + *name + "\" is given more than once";
            return std::nullopt;
        }
        form.mFields.emplace_back(std::move(*name), std::move(*value));
    }
    return form;
}

const std::string* FormBody::Find(std::string_view name) const
{
    for (const auto& [fieldName, value] : mFields)
    {
        if (fieldName == name)
        {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace Quorvane::Host::Listing
