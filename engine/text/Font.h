#pragma once
// A TrueType font read with FreeType, used to measure text: glyph advances at a pixel size.
// Fonts are shared assets: Load() caches by path, Default() is the bundled DejaVu Sans
// (assets/fonts), which covers Latin, CJK punctuation and the Arabic presentation forms.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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
