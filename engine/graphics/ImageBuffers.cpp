/*
 * Reuses memory across pictures: Decode gives the codec a callback that draws on Pixels, while
 * WriteJpeg hands a large picture to the strip encoder and encodes others into a kept vector.
 * Pixel pointers hold only until a larger request or Release. No lock guards the buffers.
 */
#include "engine/graphics/ImageBuffers.h"

#include <cstdio>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/JpegStripEncoder.h"

namespace Quorvane::Engine {

std::uint8_t* ImageBuffers::Pixels(std::size_t bytes)
{
    if (bytes > mPixelCapacity)
    {
        // The old block goes before the new one is made, so the two never take up memory together.
        mPixels.reset();
        mPixels = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
        mPixelCapacity = bytes;
    }
    return mPixels.get();
}

bool ImageBuffers::Decode(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge, int& width,
                          int& height, std::string* error, bool* budget)
{
    auto allocate = [&](int w, int h) -> std::uint8_t* {
        width = w;
        height = h;
        return Pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                      static_cast<std::size_t>(BytesPerPixel(format)));
    };
    return ImageCodec::Decode(bytes, format, maxEdge, allocate, error, budget);
}

bool ImageBuffers::WriteJpeg(const std::uint8_t* pixels, int width, int height, TextureFormat format,
                             int quality, const std::string& path)
{
    if (int strips = JpegStripEncoder::StripsFor(width, height); strips > 1 && pixels != nullptr)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
        {
            return false;
        }
        bool written = mStrips.Write(pixels, width, height, format, quality, strips, file);
        // fclose stands first so that the file is closed even after a failed write; its own result
        // counts because buffered bytes may fail only then.
        return std::fclose(file) == 0 && written;
    }
    // Encoding comes before fopen, so a failed encode leaves a file already at the path untouched.
    std::size_t size = ImageCodec::EncodeJpegInto(pixels, width, height, format, quality, mJpeg);
    if (size == 0)
    {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        return false;
    }
    bool written = std::fwrite(mJpeg.data(), 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void ImageBuffers::Release()
{
    mPixels.reset();
    // Left at its old value, this would make the next Pixels call skip the allocation and return
    // null.
    mPixelCapacity = 0;
    mJpeg = {};
    mStrips.Release();
}

}  // namespace Quorvane::Engine
