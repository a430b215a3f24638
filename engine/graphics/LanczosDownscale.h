#pragma once
// Makes a picture smaller on the CPU with the three-lobe Lanczos filter of the downscale pass,
// widened by the reduction so that detail finer than the target can hold is averaged away
// instead of aliasing into moire: across first, then up, each axis on a few threads. An axis
// that goes round the viewer wraps; the other is clamped at the poles. The pass between the two
// axes is kept at 8 bits a channel, as the GPU's target between its two passes is.

#include <cstdint>

namespace Quorvane::Engine {

class LanczosDownscale
{
public:
    // Filters `source` (width x height pixels of three bytes) into `target` (targetWidth x
    // targetHeight, no larger on either axis). Rows may run bottom up or top down: both pictures
    // run the same way.
    static void Run(const std::uint8_t* source, int width, int height, std::uint8_t* target, int targetWidth,
                    int targetHeight, bool wrapAcross, bool wrapUp);
};

}  // namespace Quorvane::Engine
