#pragma once
// A TrueType font read with FreeType: measures text (glyph advances at a pixel size) and draws
// single glyphs into coverage bitmaps for the interface's glyph atlas.
// Fonts are shared assets: Load() caches by path, Default() is the bundled DejaVu Sans
// (assets/fonts), which covers Latin, CJK punctuation and the Arabic presentation forms.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"

namespace Quorvane::Engine {

class Font : public Object
{
public:
    ~Font() override;

    // The font at `path`, loaded once; none (with an error line) when it can't be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> Default();
    static std::string DefaultPath();

    // Horizontal advance of one character in pixels at `pixelSize`; characters the font lacks
    // measure as its missing-glyph box.
    float Advance(char32_t codePoint, float pixelSize) const;
    float MeasureWidth(std::u32string_view text, float pixelSize) const;
    bool HasGlyph(char32_t codePoint) const;
    // Distance from the baseline to the top of the tallest glyphs, and from line to line, in pixels.
    float Ascender(float pixelSize) const;
    float LineHeight(float pixelSize) const;
    // Extra advance between two characters (kerning), in pixels; 0 when the font has none.
    float Kerning(char32_t left, char32_t right, float pixelSize) const;

    // One character drawn at a whole pixel size: 8-bit coverage rows (top row first), where the
    // bitmap sits from the pen position (left bearing, top above the baseline) and the advance.
    struct GlyphBitmap
    {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        float advance = 0.0f;
        std::vector<unsigned char> coverage;
    };
    bool RenderGlyph(char32_t codePoint, int pixelSize, GlyphBitmap& glyph) const;
    const std::string& GetPath() const { return mPath; }

private:
    struct Face;
    Font(std::string path, std::unique_ptr<Face> face);

    std::string mPath;
    std::unique_ptr<Face> mFace;
    // Advances in font units, filled on first use of a character.
    mutable std::unordered_map<char32_t, long> mAdvanceCache;
};

}  // namespace Quorvane::Engine
