/*
 * Turns text from reading order into the order in which its glyphs are drawn. Shape decodes the
 * UTF-8, swaps the digits, cuts the text at '\n' and hands each paragraph to ShapeParagraph. There
 * letters are joined first, BreakLines then measures the joined forms, and last each line is
 * reordered by itself. The steps can't be swapped: widths depend on the joined forms, and
 * reordering has to know where a line ends. Calls share only the atomic counter.
 */
#include "engine/text/ArabicShaper.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include <fribidi.h>

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace Quorvane::Engine {

namespace {

std::atomic<std::uint64_t> gShapedCount{0};

// What the ligature shaping leaves in the place of the second letter of a lam-alef pair.
constexpr char32_t kLigatureFill = 0xFEFF;

// A no-break space (U+00A0) is not listed, so a line is never broken at one on purpose.
bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }

using LineRange = std::pair<std::size_t, std::size_t>;

// Greedy wrapping in reading order; returns half-open index ranges, at least one. With 10-pixel
// characters and maxWidth 50, "abc defg" reaches 50 at 'd' and would reach 60 at 'e', so it gives
// (0, 3) and (4, 8); the space at 3 belongs to neither.
std::vector<LineRange> BreakLines(const std::vector<FriBidiChar>& text, const ArabicShaper::Options& options)
{
    std::vector<LineRange> lines;
    const std::size_t n = text.size();
    if (options.font == nullptr || options.maxWidth <= 0.0f)
    {
        lines.emplace_back(0, n);
        return lines;
    }
    // The fill counts as zero wide because ShapeParagraph removes it from the finished line.
    auto advance = [&](std::size_t i) {
        return text[i] == kLigatureFill ? 0.0f : options.font->Advance(text[i], options.fontSize);
    };
    std::size_t start = 0;
    float width = 0.0f;
    // The last breaking space of the current line; npos when there is none.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t lastSpace = kNone;
    for (std::size_t i = 0; i < n; ++i)
    {
        float w = advance(i);
        if (IsBreakSpace(text[i]))
        {
            // Spaces may hang past the edge; a break there drops them.
            lastSpace = i;
            width += w;
            continue;
        }
        // The test i > start leaves at least one character on a line, so a letter wider than
        // maxWidth can't produce endless empty lines.
        if (width + w > options.maxWidth && i > start)
        {
            if (lastSpace != kNone && lastSpace >= start)
            {
                lines.emplace_back(start, lastSpace);
                start = lastSpace + 1;
            }
            else
            {
                // A word wider than the label breaks between letters.
                lines.emplace_back(start, i);
                start = i;
            }
            lastSpace = kNone;
            // After a break at a space, the letters from there up to i already stand on the new
            // line and are measured again. After a break between letters start equals i and the
            // loop adds nothing.
            width = 0.0f;
            for (std::size_t k = start; k < i; ++k)
            {
                width += advance(k);
            }
        }
        width += w;
    }
    lines.emplace_back(start, n);
    return lines;
}

// The arrays run parallel to the text, one entry per character. Shaping works in place and keeps
// the length, so one index fits them all until the lines are built.
std::vector<std::u32string> ShapeParagraph(std::u32string_view logical, const ArabicShaper::Options& options)
{
    const auto n = static_cast<FriBidiStrIndex>(logical.size());
    // One empty line, not none, so that blank lines in the input survive.
    if (n == 0)
    {
        return {std::u32string()};
    }
    std::vector<FriBidiChar> text(logical.begin(), logical.end());
    std::vector<FriBidiCharType> types(logical.size());
    std::vector<FriBidiBracketType> brackets(logical.size());
    std::vector<FriBidiLevel> levels(logical.size());
    std::vector<FriBidiArabicProp> joining(logical.size());

    fribidi_get_bidi_types(text.data(), n, types.data());
    fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());
    // Direction from the first strong letter; right to left when there is none.
    FriBidiParType base = FRIBIDI_PAR_WRTL;
    // Zero means failure; the paragraph then comes back unshaped and unwrapped as a single line.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
    {
        return {std::u32string(logical)};
    }
    // Joining types become contextual forms in fribidi_join_arabic, which fribidi_shape then
    // writes into text as presentation characters.
    fribidi_get_joining_types(text.data(), n, joining.data());
    fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), n, joining.data(),
                  text.data());

    std::vector<std::u32string> lines;
    // Reordering changes only this copy; text stays in reading order for the fallback below.
    std::vector<FriBidiChar> visual = text;
    for (auto [begin, end] : BreakLines(text, options))
    {
        // A range is empty when a line starts with the very space it breaks at; it still yields an
        // empty line.
        if (end > begin && fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(),
                                                static_cast<FriBidiStrIndex>(end - begin),
                                                static_cast<FriBidiStrIndex>(begin), base, levels.data(),
                                                visual.data(), nullptr) == 0)
        {
            // Reordering failed (out of memory): the line stays in reading order.
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(begin),
                      text.begin() + static_cast<std::ptrdiff_t>(end),
                      visual.begin() + static_cast<std::ptrdiff_t>(begin));
        }
        std::u32string line;
        for (std::size_t i = begin; i < end; ++i)
        {
            // The fill goes only now, since removing it earlier would shift text against types and
            // levels. A U+FEFF from the input is dropped too.
            if (visual[i] != kLigatureFill)
            {
                line.push_back(visual[i]);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::string ArabicShaper::Shape(std::string_view text, const Options& options)
{
    gShapedCount.fetch_add(1);
    std::u32string input = Utf8::Decode(text);
    if (options.arabicIndicDigits)
    {
        // Done before the bidirectional pass, which classes Arabic-Indic digits differently from
        // ASCII ones. '7' (U+0037) becomes U+0667.
        for (char32_t& c : input)
        {
            if (c >= U'0' && c <= U'9')
            {
                c = U'\u0660' + (c - U'0');
            }
        }
    }
    std::u32string output;
    bool firstLine = true;
    std::size_t paragraphStart = 0;
    // The <= lets an empty text, or the end after a final '\n', count as an empty paragraph: "a\n"
    // gives two lines.
    while (paragraphStart <= input.size())
    {
        std::size_t paragraphEnd = input.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos)
        {
            paragraphEnd = input.size();
        }
        std::u32string_view paragraph(input.data() + paragraphStart, paragraphEnd - paragraphStart);
        // Takes the '\r' off a "\r\n" line end.
        if (!paragraph.empty() && paragraph.back() == U'\r')
        {
            paragraph.remove_suffix(1);
        }
        for (const std::u32string& line : ShapeParagraph(paragraph, options))
        {
            // A flag rather than a test for empty output, because the first line may itself be
            // empty and still needs its '\n' after it.
            if (!firstLine)
            {
                output.push_back(U'\n');
            }
            firstLine = false;
            output += line;
        }
        paragraphStart = paragraphEnd + 1;
    }
    return Utf8::Encode(output);
}

std::uint64_t ArabicShaper::ShapedCount() { return gShapedCount.load(); }

}  // namespace Quorvane::Engine
