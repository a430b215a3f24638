#pragma once
// Prepares right-to-left text for a label that draws glyphs left to right: Arabic letters take
// their contextual presentation forms (with the lam-alef ligatures), each line is put into display
// order by the Unicode bidirectional algorithm (FriBidi), ASCII digits become Arabic-Indic digits,
// and paragraphs are wrapped to the label's width measured with the font's glyph advances.

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvane::Engine {

class Font;

class ArabicShaper
{
public:
    struct Options
    {
        // Wrapping needs both a font and a positive width; without them lines only break at '\n'.
        const Font* font = nullptr;
        float fontSize = 14.0f;
        float maxWidth = 0.0f;
        bool arabicIndicDigits = true;
    };

    // UTF-8 in, UTF-8 out: display-order lines joined by '\n'.
    static std::string Shape(std::string_view text, const Options& options);
    // How many texts were shaped in this process; lets callers prove a text was never shaped.
    static std::uint64_t ShapedCount();
};

}  // namespace Quorvane::Engine
