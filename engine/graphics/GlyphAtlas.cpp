/*
 * Turns a font, a character and a pixel size into a Glyph with its place in one shared texture.
 * Find looks in the map first; on a miss it renders the bitmap, has Place reserve room on the
 * current shelf, copies the coverage into the alpha and stores the result. These writes reach the
 * GPU at Upload, which therefore belongs after the lookups and before the drawing. Find may clear
 * a full atlas, which makes the Glyph pointers and texture coordinates handed out earlier stale; a
 * change in GetResets shows it.
 */
#include "engine/graphics/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/graphics/Texture2D.h"
#include "engine/text/Font.h"

namespace Quorvane::Engine {

namespace {

constexpr int kPadding = 1;  // transparent texels around each glyph keep bilinear taps clean

}  // namespace

// Covers the same three fields as operator==, so equal keys hash alike. The running hash is
// shifted into each step, which makes the order of the fields count.
std::size_t GlyphAtlas::KeyHash::operator()(const Key& key) const
{
    std::size_t hash = std::hash<const void*>()(key.font);
    hash ^= std::hash<std::uint32_t>()(static_cast<std::uint32_t>(key.code)) + 0x9e3779b9u + (hash << 6) +
            (hash >> 2);
    hash ^= std::hash<int>()(key.size) + 0x9e3779b9u + (hash << 6) + (hash >> 2);
    return hash;
}

GlyphAtlas::GlyphAtlas(int size) : mSize(size)
{
    mTexture = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32, false, "GlyphAtlas");
    mTexture->SetWrapMode(TextureWrapMode::Clamp);
    Clear();
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Clear()
{
    // White texels everywhere: only the alpha carries coverage, so tinting is a plain multiply.
    std::span<std::uint8_t> pixels = mTexture->GetRawData();
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = 255;
        pixels[i + 1] = 255;
        pixels[i + 2] = 255;
        pixels[i + 3] = 0;
    }
    mGlyphs.clear();
    mShelfX = 0;
    mShelfY = 0;
    mShelfHeight = 0;
    // An emptied atlas counts as changed, so the old glyphs also leave the GPU copy at the next
    // Upload.
    mDirty = true;
}

// Glyphs fill a shelf from left to right, and the tallest one sets where the next shelf begins. In
// an empty atlas a 10 x 12 glyph takes a 12 x 14 cell and lands at (1, 1); a 10 x 20 glyph after
// it lands at (13, 1) and raises the shelf to 22, so the next shelf starts at y 22.
bool GlyphAtlas::Place(int width, int height, int& x, int& y)
{
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    if (w > mSize || h > mSize)
    {
        return false;
    }
    if (mShelfX + w > mSize)
    {
        mShelfY += mShelfHeight;
        mShelfX = 0;
        mShelfHeight = 0;
    }
    // The shelf may already have been closed at this point, which does no harm because Find clears
    // the atlas after a failure.
    if (mShelfY + h > mSize)
    {
        return false;
    }
    x = mShelfX + kPadding;
    y = mShelfY + kPadding;
    mShelfX += w;
    mShelfHeight = std::max(mShelfHeight, h);
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(const Font& font, char32_t codePoint, int pixelSize)
{
    const Key key{&font, codePoint, pixelSize};
    if (auto found = mGlyphs.find(key); found != mGlyphs.end())
    {
        return &found->second;
    }
    Font::GlyphBitmap bitmap;
    if (!font.RenderGlyph(codePoint, pixelSize, bitmap))
    {
        // A failure is not stored, so the font is asked again on the next lookup.
        return nullptr;
    }
    Glyph glyph;
    glyph.advance = bitmap.advance;
    glyph.left = static_cast<float>(bitmap.left);
    glyph.top = static_cast<float>(bitmap.top);
    glyph.width = static_cast<float>(bitmap.width);
    glyph.height = static_cast<float>(bitmap.height);
    // Blanks take no room in the texture but are still stored below, so their advance is rendered
    // only once.
    if (bitmap.width > 0 && bitmap.height > 0)
    {
        int x = 0;
        int y = 0;
        if (!Place(bitmap.width, bitmap.height, x, y))
        {
            ++mResets;
            Clear();
            // In an empty atlas this fails only for a glyph too large with its padding: at size
            // 1024, 1022 texels fit and 1023 do not.
            if (!Place(bitmap.width, bitmap.height, x, y))
            {
                return nullptr;
            }
        }
        // The atlas is stored bottom row first; the bitmap's top row goes highest.
        std::span<std::uint8_t> pixels = mTexture->GetRawData();
        for (int row = 0; row < bitmap.height; ++row)
        {
            // With y at 1 and a height of 12, bitmap row 0 goes to texture row 12 and row 11 to
            // texture row 1.
            const int textureRow = y + (bitmap.height - 1 - row);
            for (int column = 0; column < bitmap.width; ++column)
            {
                // Four bytes a texel, and the 3 picks alpha: column 13 of row 2 at size 1024 gives
                // (2048 + 13) * 4 + 3 = 8247.
                const std::size_t index =
                    (static_cast<std::size_t>(textureRow) * static_cast<std::size_t>(mSize) +
                     static_cast<std::size_t>(x + column)) *
                        4 +
                    3;
                pixels[index] =
                    bitmap.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width) +
                                    static_cast<std::size_t>(column)];
            }
        }
        const float size = static_cast<float>(mSize);
        // Covers the glyph without its padding.
        glyph.uv = Rect(static_cast<float>(x) / size, static_cast<float>(y) / size,
                        static_cast<float>(bitmap.width) / size, static_cast<float>(bitmap.height) / size);
        glyph.drawn = true;
        mDirty = true;
    }
    // An unordered_map keeps its elements in place when it grows, so the pointer holds until Clear
    // empties the map.
    return &mGlyphs.emplace(key, glyph).first->second;
}

void GlyphAtlas::Upload()
{
    if (mDirty)
    {
        mTexture->Apply(false, false);
        mDirty = false;
    }
}

}  // namespace Quorvane::Engine
