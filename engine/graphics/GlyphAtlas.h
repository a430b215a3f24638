#pragma once
// One texture holding the glyphs the interface has drawn: each character of a font at a whole
// pixel size is rasterised once (FreeType coverage as the alpha of white texels) and packed on
// shelves. When the texture is full it starts over empty; callers look glyphs up again each frame.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/math/Rect.h"

namespace Quorvane::Engine {

class Font;
class Texture2D;

class GlyphAtlas
{
public:
    struct Glyph
    {
        Rect uv;  // texture coordinates (0 to 1), bottom up
        float width = 0.0f;
        float height = 0.0f;
        float left = 0.0f;
        float top = 0.0f;
        float advance = 0.0f;
        bool drawn = false;  // false for blanks (spaces): nothing to draw, only the advance
    };

    explicit GlyphAtlas(int size = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph, rasterised on first use; null when the font cannot draw it.
    const Glyph* Find(const Font& font, char32_t codePoint, int pixelSize);
    // Uploads glyphs added since the last upload.
    void Upload();
    const std::shared_ptr<Texture2D>& GetTexture() const { return mTexture; }
    // Times the atlas filled up and started over (glyphs of the frame may then be redrawn).
    int GetResets() const { return mResets; }

private:
    struct Key
    {
        const Font* font;
        char32_t code;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const;
    };

    bool Place(int width, int height, int& x, int& y);
    void Clear();

    int mSize;
    std::shared_ptr<Texture2D> mTexture;
    std::unordered_map<Key, Glyph, KeyHash> mGlyphs;
    int mShelfX = 0;
    int mShelfY = 0;
    int mShelfHeight = 0;
    bool mDirty = false;
    int mResets = 0;
};

}  // namespace Quorvane::Engine
