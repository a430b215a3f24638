#include "engine/text/Font.h"

#include <map>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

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

Font::Font(std::string path, std::unique_ptr<Face> face)
    : Object(path), mPath(std::move(path)), mFace(std::move(face))
{
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Font>> cache;
    std::lock_guard lock(mutex);
    auto cached = cache.find(path);
    if (cached != cache.end())
    {
        return cached->second;
    }
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0 ||
        FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0 || face->face->units_per_EM == 0)
    {
        Log::Error("[Font] Can't load font [" + path + "]");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(path, std::move(face)));
    cache[path] = font;
    return font;
}

std::string Font::DefaultPath() { return Application::GetAssetsPath() + "/fonts/DejaVuSans.ttf"; }

std::shared_ptr<Font> Font::Default() { return Load(DefaultPath()); }

bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(mFace->face, codePoint) != 0; }

float Font::Advance(char32_t codePoint, float pixelSize) const
{
    auto it = mAdvanceCache.find(codePoint);
    if (it == mAdvanceCache.end())
    {
        FT_Fixed advance = 0;
        FT_UInt glyph = FT_Get_Char_Index(mFace->face, codePoint);
        if (FT_Get_Advance(mFace->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        {
            advance = 0;
        }
        it = mAdvanceCache.emplace(codePoint, static_cast<long>(advance)).first;
    }
    return static_cast<float>(it->second) * pixelSize / static_cast<float>(mFace->face->units_per_EM);
}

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
