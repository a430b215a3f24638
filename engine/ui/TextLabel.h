#pragma once
// A text label on an interface element: the text and how it is set (alignment, font, size, style,
// line spacing, colour, rich text, wrapping) and whether it catches pointer hits. The interface
// renderer draws it. SetText is virtual so a label kind can transform what it is given.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/text/Font.h"

namespace Quorvane::Engine {

enum class TextAlignment
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle
{
    Normal,
    Bold,
    Italic,
    BoldAndItalic,
};

class TextLabel : public Behaviour
{
public:
    TextLabel();
    ~TextLabel() override;

    const std::string& GetText() const { return mText; }
    virtual void SetText(std::string text);

    TextAlignment GetAlignment() const { return mAlignment; }
    void SetAlignment(TextAlignment alignment) { mAlignment = alignment; }
    // The label's font; the bundled default font when none was set.
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> font) { mFont = std::move(font); }
    int GetFontSize() const { return mFontSize; }
    void SetFontSize(int size) { mFontSize = size; }
    FontStyle GetFontStyle() const { return mFontStyle; }
    void SetFontStyle(FontStyle style) { mFontStyle = style; }
    float GetLineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float spacing) { mLineSpacing = spacing; }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    bool IsRichText() const { return mRichText; }
    void SetRichText(bool richText) { mRichText = richText; }
    bool IsPointerTarget() const { return mPointerTarget; }
    void SetPointerTarget(bool target) { mPointerTarget = target; }
    bool IsBestFit() const { return mBestFit; }
    void SetBestFit(bool bestFit) { mBestFit = bestFit; }
    // Lines longer than the rectangle's width break at spaces (true) or run past its edge.
    bool IsWrapping() const { return mWrapping; }
    void SetWrapping(bool wrapping) { mWrapping = wrapping; }

    // Width of the widest line of the text at the label's font and size, in pixels.
    float GetPreferredWidth() const;

    // Alignment helpers: the row of an alignment and its horizontal place.
    static bool IsLeft(TextAlignment alignment);
    static bool IsRight(TextAlignment alignment);
    // The alignment of the same row placed left or right.
    static TextAlignment WithSide(TextAlignment alignment, bool right);

protected:
    // The stored text, without the label kind's transformation.
    void StoreText(std::string text) { mText = std::move(text); }

private:
    std::string mText;
    TextAlignment mAlignment = TextAlignment::UpperLeft;
    std::shared_ptr<Font> mFont;
    int mFontSize = 14;
    FontStyle mFontStyle = FontStyle::Normal;
    float mLineSpacing = 1.0f;
    Color mColor = Color::Black();
    bool mRichText = true;
    bool mPointerTarget = true;
    bool mBestFit = false;
    bool mWrapping = true;
};

}  // namespace Quorvane::Engine
