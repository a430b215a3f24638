#include "engine/text/Regex.h"

#include <re2/re2.h>

namespace Quorvane::Engine {

namespace {

re2::RE2::Options ByteOptions()
{
    re2::RE2::Options options;
    options.set_encoding(re2::RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    // Room for the DFA on long texts; past it RE2 falls back to its slower linear engine.
    options.set_max_mem(64 << 20);
    return options;
}

}  // namespace

Regex::Regex(std::string_view pattern)
    : mRegex(std::make_unique<re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), ByteOptions()))
{
    if (!mRegex->ok())
    {
        mError = mRegex->error();
    }
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::IsValid() const { return mRegex != nullptr && mRegex->ok(); }

std::optional<Regex::Match> Regex::Find(std::string_view text, std::size_t start) const
{
    if (!IsValid() || start > text.size())
    {
        return std::nullopt;
    }
    re2::StringPiece whole(text.data(), text.size());
    re2::StringPiece found;
    if (!mRegex->Match(whole, start, text.size(), re2::RE2::UNANCHORED, &found, 1))
    {
        return std::nullopt;
    }
    return Match{static_cast<std::size_t>(found.data() - text.data()), found.size()};
}

std::size_t Regex::ReplaceAll(std::string& text, std::string_view replacement) const
{
    if (!IsValid())
    {
        return 0;
    }
    // Built by hand rather than with RE2's rewrite strings, so a backslash in the replacement stays.
    std::string result;
    std::size_t count = 0;
    std::size_t copied = 0;
    std::size_t position = 0;
    while (position <= text.size())
    {
        std::optional<Match> match = Find(text, position);
        if (!match)
        {
            break;
        }
        result.append(text, copied, match->offset - copied);
        result.append(replacement);
        copied = match->offset + match->length;
        // An empty match moves on by one character so the loop ends.
        position = match->length > 0 ? copied : copied + 1;
        ++count;
    }
    if (count == 0)
    {
        return 0;
    }
    result.append(text, copied, std::string::npos);
    text = std::move(result);
    return count;
}

std::string Regex::Escape(std::string_view literal)
{
    return re2::RE2::QuoteMeta(re2::StringPiece(literal.data(), literal.size()));
}

}  // namespace Quorvane::Engine
