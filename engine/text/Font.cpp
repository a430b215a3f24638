/*
 * Loads fonts through FreeType, keeps one object per path and answers questions about glyph sizes
 * and shapes. The measuring methods read font units and scale them by pixelSize / units_per_EM, so
 * they don't depend on a size set in the face. RenderGlyph does set one and overwrites the face's
 * glyph slot. The lock in Load covers only the path cache, so calls on one font that fill its
 * advance cache or use its face must not overlap.
 */
#include "engine/text/Font.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

// Owns one FreeType library and one face. The face is released first because it belongs to the
// library; the null checks serve a Load that failed halfway.
struct Font::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Face()
    {
        if (face != nullptr)
        {
            FT_Done_Face(face);
        }
        if (library != nullptr)
        {
            FT_Done_FreeType(library);
        }
    }
};

// The base is initialised before the members, so it receives path before the move empties it.
Font::Font(std::string path, std::unique_ptr<Face> face)
    : Object(path), mPath(std::move(path)), mFace(std::move(face))
{
}

// Defined here, where Face is complete, as unique_ptr needs that to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Font>> cache;
    // Held during loading too, so two threads can't load the same path twice. The cache keeps its
    // fonts until the process ends; a failed load is not stored, so the next call tries again.
    std::lock_guard lock(mutex);
    auto cached = cache.find(path);
    if (cached != cache.end())
    {
        return cached->second;
    }
    auto face = std::make_unique<Face>();
    // Each step runs only if the one before succeeded. A face with zero units per em is refused
    // because the measuring methods divide by that number.
    if (FT_Init_FreeType(&face->library) != 0 ||
        FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0 || face->face->units_per_EM == 0)
    {
        Log::Error("[Font] Can't load font [" + path + "]");
        return nullptr;
    }
    // make_shared can't reach the private constructor.
    std::shared_ptr<Font> font(new Font(path, std::move(face)));
    cache[path] = font;
    return font;
}

std::string Font::DefaultPath() { return Application::GetAssetsPath() + "/fonts/DejaVuSans.ttf"; }

std::shared_ptr<Font> Font::Default() { return Load(DefaultPath()); }

// FreeType returns glyph index 0 for a character the font lacks.
bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(mFace->face, codePoint) != 0; }

float Font::Advance(char32_t codePoint, float pixelSize) const
{
    auto it = mAdvanceCache.find(codePoint);
    if (it == mAdvanceCache.end())
    {
        FT_Fixed advance = 0;
        FT_UInt glyph = FT_Get_Char_Index(mFace->face, codePoint);
        // FT_LOAD_NO_SCALE gives font units, so one cached value serves all pixel sizes. A failure
        // is cached as 0.
        if (FT_Get_Advance(mFace->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        {
            advance = 0;
        }
        it = mAdvanceCache.emplace(codePoint, static_cast<long>(advance)).first;
    }
    // With 2048 units per em, an advance of 1024 at 16 pixels gives 8.
    return static_cast<float>(it->second) * pixelSize / static_cast<float>(mFace->face->units_per_EM);
}

// Plain sum of advances; kerning is not included.
float Font::MeasureWidth(std::u32string_view text, float pixelSize) const
{
    float width = 0.0f;
    for (char32_t code : text)
    {
        width += Advance(code, pixelSize);
    }
    return width;
}

}  // namespace Quorvane::Engine

namespace Quorvane::Engine {

float Font::Ascender(float pixelSize) const
{
    return static_cast<float>(mFace->face->ascender) * pixelSize /
           static_cast<float>(mFace->face->units_per_EM);
}

float Font::LineHeight(float pixelSize) const
{
    return static_cast<float>(mFace->face->height) * pixelSize /
           static_cast<float>(mFace->face->units_per_EM);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const
{
    if (!FT_HAS_KERNING(mFace->face))
    {
        return 0.0f;
    }
    FT_Vector delta{};
    // Unscaled like the advances; a negative result moves the pair closer together.
    if (FT_Get_Kerning(mFace->face, FT_Get_Char_Index(mFace->face, left),
                       FT_Get_Char_Index(mFace->face, right), FT_KERNING_UNSCALED, &delta) != 0)
    {
        return 0.0f;
    }
    return static_cast<float>(delta.x) * pixelSize / static_cast<float>(mFace->face->units_per_EM);
}

// On false the caller's glyph is left unchanged. The results are copied out because the next load
// reuses the slot.
bool Font::RenderGlyph(char32_t codePoint, int pixelSize, GlyphBitmap& glyph) const
{
    FT_Face face = mFace->face;
    // A width of 0 tells FreeType to use the height for both.
    if (pixelSize <= 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0)
    {
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The slot counts in 1/64 pixel: 640 means 10 pixels.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height), 0);
    for (int row = 0; row < glyph.height; ++row)
    {
        // Rows lie pitch bytes apart, which can differ from the width, so each is copied alone
        // into the tightly packed result. A blank glyph such as a space has no rows and still
        // succeeds.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + glyph.width,
                  glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return true;
}

}  // namespace Quorvane::Engine
