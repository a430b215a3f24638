#pragma once
// Decodes a large single-scan JPEG on a few threads, each a strip of rows. The compressed data of
// such a picture can only be read from its start, so every thread reads it from there and turns
// only its own strip into pixels; later strips, which read more before they begin, get fewer
// rows, so that all end at about the same time. The pixels are those a single decoder gives.
// The rows reach the sink on the calling thread only, a band at a time and in no set order, so a
// sink may upload them to the GPU; a sink that holds the whole picture has the threads write
// their rows straight into it. Every thread ends before Decode returns.

#include <cstdint>
#include <span>
#include <string>

#include "engine/graphics/ImageCodec.h"

struct jpeg_decompress_struct;

namespace Quorvane::Engine {

class JpegStripDecoder
{
public:
    enum class Outcome
    {
        Done,
        Failed,
        // No thread could be started: nothing reached the sink, decode it on this thread.
        NotStarted,
    };

    // How many strips `started` (a decompressor past jpeg_start_decompress) is worth; 1 means
    // decoding it on the calling thread.
    static int StripsFor(const jpeg_decompress_struct& started);

    // Decodes the picture of `bytes` as `started` is set up (scale, colour space) in `strips`
    // strips, handing bottom-row-first bands of at most `bandRows` rows to `sink`. The sink's
    // Begin is called here once the threads run, so that a slow one (a fresh GPU texture)
    // overlaps with their reading; when it refuses, the outcome is Failed with no error text.
    static Outcome Decode(std::span<const std::uint8_t> bytes, const jpeg_decompress_struct& started,
                          int strips, int bandRows, ImageCodec::RowSink& sink, std::string* error,
                          bool* budget);
};

}  // namespace Quorvane::Engine
