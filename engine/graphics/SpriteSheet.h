#pragma once
// Shared pages for small pictures used as sprites (icons, buttons): each picture of at most 256
// pixels a side is copied once into a 1024 x 1024 page and handed out as a sprite of its rectangle,
// so the interface draws many different icons from one texture in one batch. The same picture
// (same name and bytes) asked again gets the rectangle it already has. One sheet per graphics
// device; its pages live as long as it does.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Quorvane::Engine {

class Sprite;
class Texture2D;

class SpriteSheet
{
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxEdge = 256;

    SpriteSheet();
    ~SpriteSheet();
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    // A sprite of the picture (pivot at the centre), or null when the bytes are no picture or the
    // picture is larger than kMaxEdge.
    std::shared_ptr<Sprite> Add(const std::string& name, std::span<const std::uint8_t> bytes);
    std::size_t GetPageCount() const { return mPages.size(); }

private:
    struct Page
    {
        std::shared_ptr<Texture2D> texture;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };
    struct Placed
    {
        std::size_t page;
        int x;
        int y;
        int width;
        int height;
    };

    bool Place(Page& page, int width, int height, int& x, int& y);

    std::vector<Page> mPages;
    std::map<std::string, Placed> mPlaced;
};

}  // namespace Quorvane::Engine
