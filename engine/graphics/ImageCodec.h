#pragma once
// JPEG (TurboJPEG) and PNG (libpng) decoding and encoding of 8-bit pictures. Pixels are in the
// texture formats' byte orders with the bottom row first, as textures store them. Every entry
// point takes untrusted bytes: corrupt, truncated or oversized input yields false and a reason.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/TextureFormat.h"

namespace Quorvane::Engine {

class ImageCodec
{
public:
    enum class Kind
    {
        Unknown,
        Jpeg,
        Png,
    };

    // Gives the buffer for a picture of the given size (width * height * bytes per pixel bytes),
    // or null to stop decoding.
    using Allocate = std::function<std::uint8_t*(int width, int height)>;

    // Tells the kind from the first bytes (the file's signature).
    static Kind Sniff(std::span<const std::uint8_t> bytes);

    // Decodes a JPEG or PNG picture no larger than maxEdge on either side into the buffer that
    // `allocate` gives. A truncated JPEG decodes as far as its data goes (the rest stays grey).
    static bool Decode(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                       const Allocate& allocate, std::string* error = nullptr);

    // Receives a picture band by band as it is decoded: Begin with the size (false stops), then
    // Rows with `count` rows starting `firstRow` rows above the bottom, bottom row first.
    class RowSink
    {
    public:
        virtual ~RowSink() = default;
        virtual bool Begin(int width, int height) = 0;
        virtual void Rows(int firstRow, int count, const std::uint8_t* rows) = 0;
    };

    // Decodes a JPEG picture in bands of about `bandRows` rows (from the top of the picture
    // down), so that no whole-picture buffer is needed. Same tolerance as Decode.
    static bool DecodeJpegInBands(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                                  int bandRows, RowSink& sink, std::string* error = nullptr);

    // Encodes width * height pixels of `format`; empty on failure. Quality runs from 1 to 100.
    static std::vector<std::uint8_t> EncodeJpeg(const std::uint8_t* pixels, int width, int height,
                                                TextureFormat format, int quality);
    static std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height,
                                               TextureFormat format);
};

}  // namespace Quorvane::Engine
