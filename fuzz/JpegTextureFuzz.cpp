// JPEG bytes into a texture: the whole-picture decode of a CPU texture (as a downloaded image
// is read), then the band decoder a GPU upload uses, each within the same edge limits.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Log.h"

namespace {

using namespace Quorvane::Engine;

class CountingSink : public ImageCodec::RowSink
{
public:
    bool Begin(int width, int height) override
    {
        mWidth = width;
        mHeight = height;
        return true;
    }
    void Rows(int firstRow, int count, const std::uint8_t* rows) override
    {
        // Every row handed over lies inside the picture and can be read.
        if (firstRow < 0 || count <= 0 || firstRow + count > mHeight)
        {
            __builtin_trap();
        }
        mSum += rows[0] + rows[static_cast<std::size_t>(count) * static_cast<std::size_t>(mWidth) * 3 - 1];
    }
    int mWidth = 0;
    int mHeight = 0;
    unsigned mSum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Log::SetStderrEnabled(false), true);
    (void)quiet;
    std::span<const std::uint8_t> bytes(data, size);
    for (int maxEdge : {256, 4096})
    {
        auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false, "Fuzz");
        texture->SetDecodeLimit(maxEdge);
        texture->LoadImage(bytes);
        CountingSink sink;
        ImageCodec::DecodeJpegInBands(bytes, TextureFormat::RGB24, maxEdge, 16, sink);
    }
    return 0;
}
