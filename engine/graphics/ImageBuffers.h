#pragma once
// CPU memory for decoding a picture and encoding a JPEG, kept from one picture to the next: a
// repeated rewrite of same-size pictures then touches memory already mapped instead of paying
// the page faults of fresh megabytes each time. Release gives it all back.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/JpegStripEncoder.h"
#include "engine/graphics/TextureFormat.h"

namespace Quorvane::Engine {

class ImageBuffers
{
public:
    // Decodes a JPEG or PNG (ImageCodec's budgets, reduced to fit maxEdge) into the pixel buffer,
    // bottom row first; the picture's size comes back in width and height.
    bool Decode(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge, int& width,
                int& height, std::string* error = nullptr, bool* budget = nullptr);
    // The pixel buffer, at least `bytes` long (its contents are kept only when it does not grow).
    std::uint8_t* Pixels(std::size_t bytes);
    const std::uint8_t* GetPixels() const { return mPixels.get(); }

    // Encodes width x height pixels of `format` as a JPEG straight into the file at `path`
    // (created or truncated), a large picture on a few threads; false when encoding or writing
    // fails.
    bool WriteJpeg(const std::uint8_t* pixels, int width, int height, TextureFormat format, int quality,
                   const std::string& path);

    void Release();

private:
    std::unique_ptr<std::uint8_t[]> mPixels;
    std::size_t mPixelCapacity = 0;
    std::vector<std::uint8_t> mJpeg;
    JpegStripEncoder mStrips;
};

}  // namespace Quorvane::Engine
