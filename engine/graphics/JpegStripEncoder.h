#pragma once
// Encodes a large picture as one baseline JPEG on a few threads. Each thread encodes a strip of
// whole MCU rows with a restart marker after every MCU row, so every strip's coded data starts
// fresh and the strips join into one scan; at the joins only the markers' numbers change. Restart
// markers change no coefficient: the file decodes to the pixels a single encoder's file of the
// same quality decodes to. The strips' coded data is kept for the next picture.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/graphics/TextureFormat.h"

namespace Quorvane::Engine {

class JpegStripEncoder
{
public:
    // How many strips a width x height picture is worth; 1 means encoding it on one thread.
    static int StripsFor(int width, int height);

    // Encodes width x height pixels of `format`, bottom row first, in `strips` strips, and writes
    // the JPEG to `file`; false when encoding or writing fails.
    bool Write(const std::uint8_t* pixels, int width, int height, TextureFormat format, int quality,
               int strips, std::FILE* file);

    void Release();

private:
    std::vector<std::vector<std::uint8_t>> mCoded;
};

}  // namespace Quorvane::Engine
