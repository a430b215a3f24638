/*
 * Holds a label's text, measures how wide it wants to be and sorts alignments by side. Measuring
 * uses the label's own font or else the default one, and breaks lines only at newline characters.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace Quorvane::Engine {

TextLabel::TextLabel() = default;
TextLabel::~TextLabel() = default;

void TextLabel::SetText(std::string text) { mText = std::move(text); }

std::shared_ptr<Font> TextLabel::GetFont() const { return mFont != nullptr ? mFont : Font::Default(); }

float TextLabel::GetPreferredWidth() const
{
    std::shared_ptr<Font> font = GetFont();
    if (font == nullptr)
    {
        return 0.0f;
    }
    float widest = 0.0f;
    // Decoded first so that lines are cut and measured in code points, not bytes.
    std::u32string text = Utf8::Decode(mText);
    std::size_t start = 0;
    // The bound includes the end, so empty text still measures one empty line. For two letters, a
    // newline and three letters, the ranges are 0 to 2 and 3 to 6, then start becomes 7 and the
    // loop ends.
    while (start <= text.size())
    {
        std::size_t end = std::min(text.find(U'\n', start), text.size());
        widest = std::max(widest, font->MeasureWidth(std::u32string_view(text).substr(start, end - start),
                                                     static_cast<float>(mFontSize)));
        start = end + 1;
    }
    return widest;
}

bool TextLabel::IsLeft(TextAlignment alignment)
{
    return alignment == TextAlignment::UpperLeft || alignment == TextAlignment::MiddleLeft ||
           alignment == TextAlignment::LowerLeft;
}

bool TextLabel::IsRight(TextAlignment alignment)
{
    return alignment == TextAlignment::UpperRight || alignment == TextAlignment::MiddleRight ||
           alignment == TextAlignment::LowerRight;
}

TextAlignment TextLabel::WithSide(TextAlignment alignment, bool right)
{
    switch (alignment)
    {
        case TextAlignment::UpperLeft:
        case TextAlignment::UpperRight:
            return right ? TextAlignment::UpperRight : TextAlignment::UpperLeft;
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleRight:
            return right ? TextAlignment::MiddleRight : TextAlignment::MiddleLeft;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerRight:
            return right ? TextAlignment::LowerRight : TextAlignment::LowerLeft;
        // Alignments that are neither left nor right have no side to swap and pass through.
        default:
            return alignment;
    }
}

}  // namespace Quorvane::Engine
