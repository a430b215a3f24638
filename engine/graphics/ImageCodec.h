#pragma once
// JPEG (TurboJPEG) and PNG (libpng) decoding and encoding of 8-bit pictures. Pixels are in the
// texture formats' byte orders with the bottom row first, as textures store them. Every entry
// point takes untrusted bytes: corrupt, truncated or oversized input yields false and a reason.
//
// Budgets: a picture is decoded at most `maxEdge` pixels on either side (the caller's use: the
// texture limit for a panorama, the shown size for a thumbnail). A larger JPEG is decoded at a
// reduced size by the decoder itself (an eighth to seven eighths of the full size, the largest
// that fits); a larger PNG is read whole and averaged down. Refused are only pictures whose data
// cannot back their claimed size, or whose claimed size or decoding work is beyond the absolute
// budgets below. Every decoding entry point can also tell, through `budget`, whether it refused the
// picture by these budgets (true) or found bytes that are no picture it can read (false).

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

    // A picture claiming more pixels than this is refused whatever its use (16384 x 16384).
    static constexpr std::int64_t kMaxClaimedPixels = std::int64_t{16384} * 16384;
    // The decoded picture never has more pixels than this (8192 x 8192, 256 MB as RGBA).
    static constexpr std::int64_t kMaxDecodedPixels = std::int64_t{8192} * 8192;
    // A PNG is read at full size before it is reduced: 8192 x 8192 at most.
    static constexpr std::int64_t kMaxPngPixels = std::int64_t{8192} * 8192;
    // Working memory of the JPEG decoder (a progressive picture keeps all its coefficients).
    static constexpr long kMaxWorkingBytes = 512L * 1024 * 1024;
    // Scans of a progressive JPEG; real pictures have about ten.
    static constexpr int kMaxScans = 200;

    // Gives the buffer for a picture of the given size (width * height * bytes per pixel bytes),
    // or null to stop decoding.
    using Allocate = std::function<std::uint8_t*(int width, int height)>;

    // Tells the kind from the first bytes (the file's signature).
    static Kind Sniff(std::span<const std::uint8_t> bytes);

    // Decodes a JPEG or PNG picture, reduced to fit maxEdge on either side, into the buffer that
    // `allocate` gives for the decoded size. A truncated JPEG decodes as far as its data goes
    // (the rest stays grey).
    static bool Decode(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                       const Allocate& allocate, std::string* error = nullptr, bool* budget = nullptr);

    // Receives a picture band by band as it is decoded: Begin with the size (false stops), then
    // Rows with `count` rows starting `firstRow` rows above the bottom, bottom row first.
    class RowSink
    {
    public:
        virtual ~RowSink() = default;
        virtual bool Begin(int width, int height) = 0;
        virtual void Rows(int firstRow, int count, const std::uint8_t* rows) = 0;
        // The memory of the whole picture, bottom row first, when the sink holds it in one piece
        // after Begin: the decoder then writes the rows there itself and calls Rows for none.
        virtual std::uint8_t* Whole() { return nullptr; }
    };

    // Decodes a JPEG picture in bands of about `bandRows` rows (from the top of the picture
    // down), so that no whole-picture buffer is needed. Same budgets and tolerance as Decode;
    // Begin gets the decoded size.
    static bool DecodeJpegInBands(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                                  int bandRows, RowSink& sink, std::string* error = nullptr,
                                  bool* budget = nullptr);

    // Encodes width * height pixels of `format`; empty on failure. Quality runs from 1 to 100.
    static std::vector<std::uint8_t> EncodeJpeg(const std::uint8_t* pixels, int width, int height,
                                                TextureFormat format, int quality);
    // Encodes as EncodeJpeg does into `buffer`, which only grows (its memory is reused from one
    // call to the next); the number of bytes written, 0 on failure.
    static std::size_t EncodeJpegInto(const std::uint8_t* pixels, int width, int height, TextureFormat format,
                                      int quality, std::vector<std::uint8_t>& buffer);
    // The size a picture claims in its header (JPEG or PNG) without decoding it; false when the
    // header cannot be read.
    static bool ReadSize(std::span<const std::uint8_t> bytes, int& width, int& height);
    static std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height,
                                               TextureFormat format);
};

}  // namespace Quorvane::Engine
