#pragma once
// How a texture stores its pixels, repeats outside [0, 1] and filters between texels.

#include <cstdint>

namespace Quorvane::Engine {

// Byte order of one pixel in CPU memory.
enum class TextureFormat : std::int32_t
{
    RGBA32 = 0,  // red, green, blue, alpha
    RGB24 = 1,   // red, green, blue
    ARGB32 = 2,  // alpha, red, green, blue
};

enum class TextureWrapMode : std::int32_t
{
    Repeat = 0,
    Clamp = 1,
};

enum class FilterMode : std::int32_t
{
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,  // bilinear within and between mipmap levels
};

inline constexpr int BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGB24 ? 3 : 4; }

}  // namespace Quorvane::Engine
