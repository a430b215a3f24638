#pragma once
// A regular expression over bytes: every byte of the text is one character (Latin-1), so binary
// data such as a JPEG file can be searched and edited as text. Matching takes time linear in the
// text for every pattern (no backtracking), so no input can make a search hang.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace Quorvane::Engine {

class Regex
{
public:
    struct Match
    {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    // A pattern that does not compile gives a regex that never matches (see GetError).
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    bool IsValid() const;
    const std::string& GetError() const { return mError; }

    // The first match starting at or after `start`.
    std::optional<Match> Find(std::string_view text, std::size_t start = 0) const;
    // Replaces every non-overlapping match with `replacement` (taken literally); returns the count.
    std::size_t ReplaceAll(std::string& text, std::string_view replacement) const;

    // The pattern that matches exactly the literal text.
    static std::string Escape(std::string_view literal);

private:
    std::unique_ptr<re2::RE2> mRegex;
    std::string mError;
};

}  // namespace Quorvane::Engine
