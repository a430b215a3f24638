// PNG bytes into a texture in each pixel format, within a thumbnail's and a panorama's limits.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quorvane::Engine;
    static const bool quiet = (Log::SetStderrEnabled(false), true);
    (void)quiet;
    std::span<const std::uint8_t> bytes(data, size);
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::ARGB32})
    {
        auto texture = std::make_shared<Texture2D>(2, 2, format, false, "Fuzz");
        texture->SetDecodeLimit(format == TextureFormat::RGB24 ? 4096 : 256);
        texture->LoadImage(bytes);
    }
    return 0;
}
