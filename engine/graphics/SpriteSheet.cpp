/*
 * Packs small decoded pictures into shared texture pages and returns sprites of their rectangles.
 * Add looks the picture up by key; a new one is decoded, given a spot by Place, copied into the
 * page's CPU bytes and uploaded. Only the last page is tried for space, and pages are never
 * removed, so a stored page index stays valid.
 */
#include "engine/graphics/SpriteSheet.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"

namespace Quorvane::Engine {

namespace {

constexpr int kPadding = 2;  // transparent texels between pictures keep bilinear taps apart

// The key holds the length and a hash of the bytes, so the map keeps no copy of the file.
std::string PictureKey(const std::string& name, std::span<const std::uint8_t> bytes)
{
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return name + "#" + std::to_string(bytes.size()) + "#" +
           std::to_string(std::hash<std::string_view>()(view));
}

}  // namespace

SpriteSheet::SpriteSheet() = default;
SpriteSheet::~SpriteSheet() = default;

// Fills a page in shelves, left to right and then upwards. A 256 pixel picture takes a cell of
// 260, so three fit on a shelf (780, while 1040 exceeds 1024) and three such shelves on a page.
bool SpriteSheet::Place(Page& page, int width, int height, int& x, int& y)
{
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    if (page.shelfX + w > kPageSize)
    {
        // The next shelf starts above the tallest cell of this one, so cells of different heights
        // cannot overlap.
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + h > kPageSize)
    {
        return false;
    }
    x = page.shelfX + kPadding;
    y = page.shelfY + kPadding;
    page.shelfX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    return true;
}

namespace {
// Larger than any picture the decoder accepts.
constexpr int kNoReduction = 1 << 20;
}  // namespace

std::shared_ptr<Sprite> SpriteSheet::Add(const std::string& name, std::span<const std::uint8_t> bytes)
{
    const std::string key = PictureKey(name, bytes);
    auto found = mPlaced.find(key);
    if (found == mPlaced.end())
    {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        // Decoded at its own size: a larger picture is not shrunk onto a page but left to a
        // texture of its own, so the allocation refuses it.
        const bool decoded =
            ImageCodec::Decode(bytes, TextureFormat::RGBA32, kNoReduction, [&](int w, int h) {
                width = w;
                height = h;
                if (w > kMaxEdge || h > kMaxEdge)
                {
                    return static_cast<std::uint8_t*>(nullptr);
                }
                pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
                return pixels.data();
            });
        if (!decoded || width <= 0 || height <= 0 || width > kMaxEdge || height > kMaxEdge)
        {
            return nullptr;
        }
        int x = 0;
        int y = 0;
        if (mPages.empty() || !Place(mPages.back(), width, height, x, y))
        {
            Page page;
            page.texture = std::make_shared<Texture2D>(kPageSize, kPageSize, TextureFormat::RGBA32, false,
                                                       "SpriteSheet" + std::to_string(mPages.size()));
            page.texture->SetWrapMode(TextureWrapMode::Clamp);
            // Transparent white around the pictures, so filtered edges do not darken.
            std::span<std::uint8_t> blank = page.texture->GetRawData();
            for (std::size_t i = 0; i < blank.size(); i += 4)
            {
                blank[i] = 255;
                blank[i + 1] = 255;
                blank[i + 2] = 255;
                blank[i + 3] = 0;
            }
            mPages.push_back(page);
            // This cannot fail: the largest cell is 260 and the page is empty.
            Place(mPages.back(), width, height, x, y);
        }
        Texture2D& texture = *mPages.back().texture;
        std::span<std::uint8_t> target = texture.GetRawData();
        for (int row = 0; row < height; ++row)
        {
            // The page's rows are 1024 texels long and the picture's are shorter, so each row is
            // copied alone. At x 2, y 2 the first row starts at byte (2 * 1024 + 2) * 4 = 8200.
            std::memcpy(target.data() +
                            (static_cast<std::size_t>(y + row) * kPageSize + static_cast<std::size_t>(x)) * 4,
                        pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4,
                        static_cast<std::size_t>(width) * 4);
        }
        // The page keeps its CPU copy, so the next picture is added to these bytes without a read
        // back from the GPU.
        texture.Apply(false, false);
        found = mPlaced.emplace(key, Placed{mPages.size() - 1, x, y, width, height}).first;
    }
    const Placed& placed = found->second;
    auto sprite = Sprite::Create(mPages[placed.page].texture,
                                 Rect(static_cast<float>(placed.x), static_cast<float>(placed.y),
                                      static_cast<float>(placed.width), static_cast<float>(placed.height)),
                                 {0.5f, 0.5f});
    if (sprite != nullptr)
    {
        // A new sprite is named after its texture, here the page, so the picture's own name is set
        // over it.
        sprite->SetName(name);
    }
    return sprite;
}

}  // namespace Quorvane::Engine
