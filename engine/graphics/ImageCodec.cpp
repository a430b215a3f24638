/*
 * Turns JPEG and PNG bytes into raw pixels, bottom row first, and raw pixels back into either
 * format. Decoding picks the format from the leading bytes, checks the claimed size before asking
 * the caller for memory, and shrinks the picture towards maxEdge. JPEG runs through one libjpeg
 * routine that feeds a RowSink: the caller's own for banded decoding, a BufferSink for a whole
 * picture. PNG is read whole and then averaged down. The JPEG encoders share one TurboJPEG handle
 * per thread, so they need no lock.
 */
#include "engine/graphics/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>

#include "engine/graphics/JpegErrorTrap.h"
#include "engine/graphics/JpegStripDecoder.h"

namespace Quorvane::Engine {

namespace {

// Owns a TurboJPEG compressor, made by the first encode on a thread and destroyed when that thread
// ends. A failed creation leaves null, so the next encode tries again.
struct TurboJpegHandle
{
    tjhandle encoder = nullptr;
    ~TurboJpegHandle()
    {
        if (encoder != nullptr)
        {
            tjDestroy(encoder);
        }
    }
};

// One encoder per thread: creating it costs more than a small encode.
TurboJpegHandle& Handles()
{
    thread_local TurboJpegHandle handles;
    return handles;
}

// The channel order must agree with PngFormat and JpegColorSpace, or pixels would come back from a
// round trip with swapped channels. RGBA32 breaks out to the final return, which also covers a
// value outside the enum.
int TurboPixelFormat(TextureFormat format)
{
    switch (format)
    {
        case TextureFormat::RGB24:
            return TJPF_RGB;
        case TextureFormat::ARGB32:
            return TJPF_ARGB;
        case TextureFormat::RGBA32:
            break;
    }
    return TJPF_RGBA;
}

png_uint_32 PngFormat(TextureFormat format)
{
    switch (format)
    {
        case TextureFormat::RGB24:
            return PNG_FORMAT_RGB;
        case TextureFormat::ARGB32:
            return PNG_FORMAT_ARGB;
        case TextureFormat::RGBA32:
            break;
    }
    return PNG_FORMAT_RGBA;
}

void SetError(std::string* error, std::string text)
{
    if (error != nullptr)
    {
        *error = std::move(text);
    }
}

// A refusal by the budgets, as against bytes that are no picture.
void SetBudget(bool* budget)
{
    // The flag is only ever raised here. Decode and DecodeJpegInBands clear it before they start,
    // so a value left from an earlier call cannot be mistaken for a refusal.
    if (budget != nullptr)
    {
        *budget = true;
    }
}

bool ClaimAllowed(int width, int height, std::string* error, bool* budget)
{
    // The product is taken in 64 bits: 70000 x 70000 is 4,900,000,000, which would wrap in 32 bits
    // and could slip under the limit.
    const auto pixels = static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height);
    if (width <= 0 || height <= 0 || pixels > ImageCodec::kMaxClaimedPixels)
    {
        SetError(error, "picture size " + std::to_string(width) + " x " + std::to_string(height) +
                            " is beyond the budget of " + std::to_string(ImageCodec::kMaxClaimedPixels) +
                            " pixels");
        // A size of nothing is a broken header, not a picture too large.
        if (width > 0 && height > 0)
        {
            SetBudget(budget);
        }
        return false;
    }
    return true;
}

// Compressed data cannot describe a picture larger than its bytes allow: Huffman-coded JPEG
// spends at least one bit on each 8 x 8 block (512 pixels a byte); deflate packs at most 1032
// bytes into one. Half of each is allowed, so only a header lying about its size is refused.
bool DataBacksClaim(std::size_t bytes, int width, int height, std::int64_t pixelsPerByte, std::string* error,
                    bool* budget)
{
    const auto pixels = static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height);
    // With 1024 pixels a byte, 100 bytes back up to 102,400 pixels: 320 x 320 just passes, 321 x
    // 320 is refused.
    if (static_cast<std::int64_t>(bytes) * pixelsPerByte < pixels)
    {
        SetError(error, std::to_string(bytes) + " bytes cannot hold a picture of " + std::to_string(width) +
                            " x " + std::to_string(height));
        SetBudget(budget);
        return false;
    }
    return true;
}

bool MaxEdgeUsable(int maxEdge, std::string* error)
{
    // Later steps divide by maxEdge to find a reduction factor, so zero must not get past here.
    if (maxEdge <= 0)
    {
        SetError(error, "no picture size allowed");
        return false;
    }
    return true;
}

// Eighths of the full size the JPEG is decoded at: the largest that fits `maxEdge` on both sides
// and the decoded-pixel budget; 0 when even an eighth does not fit.
int JpegScaleEighths(int width, int height, int maxEdge)
{
    // Tried from full size down, so the first fit is the largest. With maxEdge 2048, a 4000 x 3000
    // picture fails at 5 eighths (2500 wide) and fits at 4 (2000 x 1500), if the pixel budget
    // allows it. The + 7 rounds up, as libjpeg does for its output size.
    for (int eighths = 8; eighths >= 1; --eighths)
    {
        const std::int64_t w = (static_cast<std::int64_t>(width) * eighths + 7) / 8;
        const std::int64_t h = (static_cast<std::int64_t>(height) * eighths + 7) / 8;
        if (w <= maxEdge && h <= maxEdge && w * h <= ImageCodec::kMaxDecodedPixels)
        {
            return eighths;
        }
    }
    return 0;
}

// Averages each `factor` x `factor` block of `source` (rows of `width` pixels) into one pixel.
void Reduce(const std::uint8_t* source, int width, int height, int channels, int factor, std::uint8_t* target)
{
    // Rounded up so that leftover pixels get a block of their own: width 5 with factor 2 gives 3
    // columns, the last averaged from a single source column.
    const int outWidth = (width + factor - 1) / factor;
    const int outHeight = (height + factor - 1) / factor;
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(channels));
    // Blocks at the edges can hold fewer than factor x factor pixels, so the divisor is counted
    // for each output column instead of assumed.
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(outWidth));
    for (int outY = 0; outY < outHeight; ++outY)
    {
        std::fill(sums.begin(), sums.end(), 0U);
        std::fill(counts.begin(), counts.end(), 0U);
        // std::min stops the last block at the picture's end. Both callers pass rows bottom up, so
        // a short block falls at the top of the picture.
        for (int y = outY * factor; y < std::min(height, (outY + 1) * factor); ++y)
        {
            const std::uint8_t* row = source + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) *
                                                   static_cast<std::size_t>(channels);
            for (int x = 0; x < width; ++x)
            {
                const auto out = static_cast<std::size_t>(x / factor);
                ++counts[out];
                for (int c = 0; c < channels; ++c)
                {
                    sums[out * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] +=
                        row[static_cast<std::size_t>(x) * static_cast<std::size_t>(channels) +
                            static_cast<std::size_t>(c)];
                }
            }
        }
        std::uint8_t* outRow = target + static_cast<std::size_t>(outY) * static_cast<std::size_t>(outWidth) *
                                            static_cast<std::size_t>(channels);
        for (std::size_t i = 0; i < sums.size(); ++i)
        {
            const std::uint32_t count = counts[i / static_cast<std::size_t>(channels)];
            // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives (5
            // + 1) / 2 = 3. The count is never zero, because the rounded-up sizes leave at least
            // one source pixel in each block.
            outRow[i] = static_cast<std::uint8_t>((sums[i] + count / 2) / count);
        }
    }
}

// Uses libpng's simplified API, which reads the picture in one call: straight into the caller's
// buffer when nothing has to change, otherwise into `full`, which is then averaged down, stripped
// of alpha or both. libpng holds state from the header read on, so each early exit frees the
// image.
bool DecodePng(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
               const ImageCodec::Allocate& allocate, std::string* error, bool* budget)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
    {
        SetError(error, image.message);
        png_image_free(&image);
        return false;
    }
    // libpng's sizes are unsigned; the cap keeps a huge one from turning negative as an int, so
    // that ClaimAllowed judges it as large.
    int width = static_cast<int>(std::min<png_uint_32>(image.width, 0x7fffffff));
    int height = static_cast<int>(std::min<png_uint_32>(image.height, 0x7fffffff));
    // PNG cannot be decoded at a reduced size: the whole picture is read first, so its own,
    // smaller budget applies before anything is allocated.
    if (!ClaimAllowed(width, height, error, budget) ||
        !DataBacksClaim(bytes.size(), width, height, 512, error, budget) || !MaxEdgeUsable(maxEdge, error))
    {
        png_image_free(&image);
        return false;
    }
    if (static_cast<std::int64_t>(width) * height > ImageCodec::kMaxPngPixels)
    {
        SetError(error, "PNG picture " + std::to_string(width) + " x " + std::to_string(height) +
                            " is beyond the budget of " + std::to_string(ImageCodec::kMaxPngPixels) +
                            " pixels");
        SetBudget(budget);
        png_image_free(&image);
        return false;
    }
    // The side that overshoots more decides, which keeps the proportions. For 5000 x 3000 with
    // maxEdge 2000 the sides need 3 and 2, so the factor is 3 and the result 1667 x 1000.
    const int factor = std::max((width + maxEdge - 1) / maxEdge, (height + maxEdge - 1) / maxEdge);
    // Alpha is dropped, never composited, when the texture has no alpha channel: read it and
    // leave it out.
    bool dropAlpha = format == TextureFormat::RGB24 && (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // RGBA puts alpha in the fourth byte, so the last loop can copy the first three bytes of each
    // pixel as they are.
    TextureFormat readFormat = dropAlpha ? TextureFormat::RGBA32 : format;
    image.format = PngFormat(readFormat);
    const int outWidth = (width + factor - 1) / factor;
    const int outHeight = (height + factor - 1) / factor;
    // Asked for at the final size, after the refusals but before any row is read. A read that
    // fails later returns false with this buffer already handed out.
    std::uint8_t* destination = allocate(outWidth, outHeight);
    if (destination == nullptr)
    {
        SetError(error, "no buffer for the picture");
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> full;
    std::uint8_t* target = destination;
    if (dropAlpha || factor > 1)
    {
        // Full size even when the result is small, since the reduction needs the whole picture in
        // memory; the kMaxPngPixels check above bounds it.
        full.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                    static_cast<std::size_t>(BytesPerPixel(readFormat)));
        target = full.data();
    }
    // A negative stride writes the top row last: the bottom row comes first in memory.
    auto stride = -static_cast<png_int_32>(width * BytesPerPixel(readFormat));
    // On success libpng frees the image itself, so the paths below do not call png_image_free.
    if (png_image_finish_read(&image, nullptr, target, stride, nullptr) == 0)
    {
        SetError(error, image.message);
        png_image_free(&image);
        return false;
    }
    if (factor > 1)
    {
        // When alpha is to be dropped, this still holds four channels. The result takes the place
        // of `full`, so the loop below finds the reduced pixels there.
        std::vector<std::uint8_t> reduced(static_cast<std::size_t>(outWidth) *
                                          static_cast<std::size_t>(outHeight) *
                                          static_cast<std::size_t>(BytesPerPixel(readFormat)));
        Reduce(full.data(), width, height, BytesPerPixel(readFormat), factor, reduced.data());
        full = std::move(reduced);
        if (!dropAlpha)
        {
            std::memcpy(destination, full.data(), full.size());
        }
    }
    if (dropAlpha)
    {
        std::size_t count = static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight);
        for (std::size_t i = 0; i < count; ++i)
        {
            // The source moves on 4 bytes for each 3 written: pixel 2 goes from offset 8 to offset
            // 6.
            std::memcpy(destination + i * 3, full.data() + i * 4, 3);
        }
    }
    return true;
}

// The JCS_EXT spaces come from libjpeg-turbo and make the decoder write the texture's byte order
// itself, so no reordering pass is needed. JPEG carries no alpha; libjpeg-turbo fills that byte
// with 255.
J_COLOR_SPACE JpegColorSpace(TextureFormat format)
{
    switch (format)
    {
        case TextureFormat::RGB24:
            return JCS_RGB;
        case TextureFormat::ARGB32:
            return JCS_EXT_ARGB;
        case TextureFormat::RGBA32:
            break;
    }
    return JCS_EXT_RGBA;
}

// Only plain data lives in this frame across setjmp: the band buffer and row pointers come in
// from the caller.
// With `eighthAtLeast` a picture that does not fit maxEdge even at an eighth is decoded at an
// eighth (the caller reduces it further); without it, it is refused.
bool DecodeBands(jpeg_decompress_struct& info, JpegErrorTrap& errors, std::span<const std::uint8_t> bytes,
                 TextureFormat format, int maxEdge, bool eighthAtLeast, int bandRows,
                 ImageCodec::RowSink& sink, std::vector<std::uint8_t>& band, std::vector<JSAMPROW>& rows,
                 std::string* error, bool* budget)
{
    errors.Install(info);
    // setjmp returns 0 on the way in, and non-zero when a longjmp lands here from a later step.
    // Locals changed in between may have lost their values, so this branch works from the
    // parameters alone.
    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        SetError(error, errors.message);
        if (errors.budget)
        {
            SetBudget(budget);
        }
        return false;
    }
    jpeg_create_decompress(&info);
    errors.Arm(info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const int fullWidth = static_cast<int>(info.image_width);
    const int fullHeight = static_cast<int>(info.image_height);
    if (!ClaimAllowed(fullWidth, fullHeight, error, budget) ||
        !DataBacksClaim(bytes.size(), fullWidth, fullHeight, 1024, error, budget) ||
        !MaxEdgeUsable(maxEdge, error))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // JpegScaleEighths answers 0 when nothing fits; eighthAtLeast turns that into 1. A picture
    // 20000 wide with maxEdge 2000 is then decoded 2500 wide, still too large, and left to the
    // sink.
    const int eighths = std::max(JpegScaleEighths(fullWidth, fullHeight, maxEdge), eighthAtLeast ? 1 : 0);
    if (eighths == 0)
    {
        SetError(error, "picture size " + std::to_string(fullWidth) + " x " + std::to_string(fullHeight) +
                            " does not fit " + std::to_string(maxEdge) + " even at an eighth");
        SetBudget(budget);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The decoder's own scaling: a smaller picture costs less memory and time, not more.
    info.scale_num = static_cast<unsigned int>(eighths);
    info.scale_denom = 8;
    info.out_color_space = JpegColorSpace(format);
    jpeg_calc_output_dimensions(&info);
    // Started before the sink sees the size: a picture beyond the working memory fails here,
    // before anything is allocated for it.
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    if (int strips = JpegStripDecoder::StripsFor(info); strips > 1)
    {
        // It calls the sink's Begin itself.
        JpegStripDecoder::Outcome outcome =
            JpegStripDecoder::Decode(bytes, info, strips, bandRows, sink, error, budget);
        // NotStarted falls through to the loops below, which read from info. Another outcome is
        // final, and only Done counts as success.
        if (outcome != JpegStripDecoder::Outcome::NotStarted)
        {
            jpeg_destroy_decompress(&info);
            return outcome == JpegStripDecoder::Outcome::Done;
        }
    }
    // A refusal here returns false without an error text. DecodeJpeg relies on that to tell a
    // missing buffer from a bad picture.
    if (!sink.Begin(width, height))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel(format));
    // Asked only after Begin, because that is where BufferSink sets its target. On this path the
    // sink gets no Rows calls.
    if (std::uint8_t* whole = sink.Whole())
    {
        // Each scanline straight into its place: no band, no copy.
        rows.resize(static_cast<std::size_t>(height));
        for (int i = 0; i < height; ++i)
        {
            // For height 3 the pointers go to rows 2, 1 and 0, so the top scanline lands last in
            // memory.
            rows[static_cast<std::size_t>(i)] = whole + stride * static_cast<std::size_t>(height - 1 - i);
        }
        while (info.output_scanline < info.output_height)
        {
            // libjpeg may deliver fewer rows than asked for. It moves output_scanline on itself,
            // so the next call continues at the right pointer.
            if (jpeg_read_scanlines(&info, rows.data() + info.output_scanline,
                                    info.output_height - info.output_scanline) == 0)
            {
                break;
            }
        }
        // libjpeg treats finishing with scanlines still unread as an error, so leaving the loop
        // through the break does not end in success.
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return true;
    }
    band.resize(stride * static_cast<std::size_t>(bandRows));
    rows.resize(static_cast<std::size_t>(bandRows));
    // Scanlines come top down; the band is filled from its end so that it is bottom row first.
    for (int i = 0; i < bandRows; ++i)
    {
        rows[static_cast<std::size_t>(i)] = band.data() + stride * static_cast<std::size_t>(bandRows - 1 - i);
    }
    while (info.output_scanline < info.output_height)
    {
        int top = static_cast<int>(info.output_scanline);
        int count = 0;
        // One read may give only a few rows, so reads are gathered until the band is full; the
        // rows left over at the end make a shorter band.
        while (count < bandRows && info.output_scanline < info.output_height)
        {
            auto read = static_cast<int>(
                jpeg_read_scanlines(&info, rows.data() + count, static_cast<JDIMENSION>(bandRows - count)));
            if (read <= 0)
            {
                break;
            }
            count += read;
        }
        if (count == 0)
        {
            break;
        }
        // For height 100 and 64-row bands, the first call passes rows 36 to 99. The second has 36
        // rows, starts at row 0 and takes its data 28 rows into the band, because a short band
        // fills only the end of the buffer.
        sink.Rows(height - top - count, count,
                  band.data() + stride * static_cast<std::size_t>(bandRows - count));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Collects the bands into the caller's buffer, bottom row first. A picture still larger than
// maxEdge (beyond what the decoder's eighth can reach) is collected aside and averaged down.
class BufferSink : public ImageCodec::RowSink
{
public:
    BufferSink(TextureFormat format, int maxEdge, const ImageCodec::Allocate& allocate)
        : mFormat(format), mMaxEdge(maxEdge), mAllocate(allocate)
    {
    }

    bool Begin(int width, int height) override
    {
        mWidth = width;
        mHeight = height;
        mStride = static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel(mFormat));
        // Worked out from the decoded size, not the header's: 2500 wide with maxEdge 2000 gives
        // factor 2. The caller's memory is then not requested until Finish, when the reduced size
        // is needed.
        mFactor = std::max((width + mMaxEdge - 1) / mMaxEdge, (height + mMaxEdge - 1) / mMaxEdge);
        if (mFactor > 1)
        {
            mAside.resize(mStride * static_cast<std::size_t>(height));
            mTarget = mAside.data();
            return true;
        }
        mTarget = mAllocate(width, height);
        mAllocated = mTarget != nullptr;
        return mAllocated;
    }
    void Rows(int firstRow, int count, const std::uint8_t* rows) override
    {
        // firstRow counts from the bottom, which is also the memory order, so each band is one
        // copy and bands need not arrive in sequence.
        std::memcpy(mTarget + static_cast<std::size_t>(firstRow) * mStride, rows,
                    static_cast<std::size_t>(count) * mStride);
    }
    // Hands the collected picture over when it was collected aside.
    bool Finish()
    {
        if (mFactor <= 1)
        {
            return true;
        }
        // Rounded up just as Reduce does, since Reduce fills exactly that many pixels and a
        // smaller buffer would be overrun. 2500 x 1000 with factor 2 asks for 1250 x 500.
        std::uint8_t* target = mAllocate((mWidth + mFactor - 1) / mFactor, (mHeight + mFactor - 1) / mFactor);
        mAllocated = target != nullptr;
        if (mAllocated)
        {
            Reduce(mAside.data(), mWidth, mHeight, BytesPerPixel(mFormat), mFactor, target);
        }
        return mAllocated;
    }
    // Null while the picture is collected aside, which sends DecodeBands down its band path and
    // through Rows.
    std::uint8_t* Whole() override { return mFactor <= 1 ? mTarget : nullptr; }
    bool Allocated() const { return mAllocated; }

private:
    TextureFormat mFormat;
    int mMaxEdge;
    // Held by reference, so the caller's function must outlive the sink.
    const ImageCodec::Allocate& mAllocate;
    std::vector<std::uint8_t> mAside;
    std::uint8_t* mTarget = nullptr;
    std::size_t mStride = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mFactor = 1;
    // Stays false until the caller's memory is in hand, so DecodeJpeg can name a missing buffer as
    // the cause.
    bool mAllocated = false;
};

// Band height DecodeJpeg asks for. The plain loop in DecodeBands uses it only when BufferSink
// collects aside.
constexpr int kWholePictureBandRows = 64;

// Runs DecodeBands into a BufferSink. Finish has to follow a successful run, because a picture
// collected aside reaches the caller only there.
bool DecodeJpeg(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                const ImageCodec::Allocate& allocate, std::string* error, bool* budget)
{
    if (!MaxEdgeUsable(maxEdge, error))
    {
        return false;
    }
    BufferSink sink(format, maxEdge, allocate);
    jpeg_decompress_struct info;
    JpegErrorTrap errors;
    // Vectors owned by this frame are freed on return however DecodeBands ends, whereas a longjmp
    // would skip their destructors inside it.
    std::vector<std::uint8_t> band;
    std::vector<JSAMPROW> rows;
    std::string reason;
    if (DecodeBands(info, errors, bytes, format, maxEdge, true, kWholePictureBandRows, sink, band, rows,
                    &reason, budget) &&
        sink.Finish())
    {
        return true;
    }
    // DecodeBands writes to `reason` even when the caller passed no error string, so an empty text
    // together with no allocation means that the buffer was refused.
    SetError(error, reason.empty() && !sink.Allocated() ? "no buffer for the picture" : reason);
    return false;
}

}  // namespace

bool ImageCodec::DecodeJpegInBands(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                                   int bandRows, RowSink& sink, std::string* error, bool* budget)
{
    if (budget != nullptr)
    {
        *budget = false;
    }
    if (Sniff(bytes) != Kind::Jpeg)
    {
        SetError(error, bytes.empty() ? "no bytes" : "not a JPEG picture");
        return false;
    }
    jpeg_decompress_struct info;
    JpegErrorTrap errors;
    std::vector<std::uint8_t> band;
    std::vector<JSAMPROW> rows;
    // Passing false refuses a picture that does not fit at an eighth, since bands go straight to
    // the sink with no averaging afterwards. A bandRows below 1 is raised to 1, as the band loop
    // would otherwise read nothing.
    return DecodeBands(info, errors, bytes, format, maxEdge, false, std::max(1, bandRows), sink, band, rows,
                       error, budget);
}

ImageCodec::Kind ImageCodec::Sniff(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // Lengths are tested before bytes, so short or empty input ends as Unknown without reading
    // past its end. Only the signature is looked at; a damaged picture can still get a Kind and
    // fail later in its decoder.
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
    {
        return Kind::Jpeg;
    }
    if (bytes.size() >= sizeof png && std::equal(std::begin(png), std::end(png), bytes.begin()))
    {
        return Kind::Png;
    }
    return Kind::Unknown;
}

bool ImageCodec::Decode(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                        const Allocate& allocate, std::string* error, bool* budget)
{
    if (budget != nullptr)
    {
        *budget = false;
    }
    switch (Sniff(bytes))
    {
        case Kind::Jpeg:
            return DecodeJpeg(bytes, format, maxEdge, allocate, error, budget);
        case Kind::Png:
            return DecodePng(bytes, format, maxEdge, allocate, error, budget);
        case Kind::Unknown:
            break;
    }
    SetError(error, bytes.empty() ? "no bytes" : "neither a JPEG nor a PNG picture");
    return false;
}

std::vector<std::uint8_t> ImageCodec::EncodeJpeg(const std::uint8_t* pixels, int width, int height,
                                                 TextureFormat format, int quality)
{
    std::vector<std::uint8_t> result;
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        return result;
    }
    TurboJpegHandle& handles = Handles();
    if (handles.encoder == nullptr)
    {
        handles.encoder = tjInitCompress();
    }
    if (handles.encoder == nullptr)
    {
        return result;
    }
    quality = std::clamp(quality, 1, 100);
    // Full chroma for the high qualities a saved panorama asks for; half for the rest.
    int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    // Starting from null makes TurboJPEG allocate the output. That memory is its own, hence the
    // copy into the result and the tjFree, which also accepts null after a failure.
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    int pitch = width * BytesPerPixel(format);
    // TJFLAG_BOTTOMUP takes the first row in memory as the bottom one, matching what Decode
    // writes; without it the picture would be saved upside down.
    if (tjCompress2(handles.encoder, pixels, width, pitch, height, TurboPixelFormat(format), &output,
                    &outputSize, subsampling, quality, TJFLAG_BOTTOMUP) == 0)
    {
        result.assign(output, output + outputSize);
    }
    tjFree(output);
    return result;
}

// Encodes like EncodeJpeg, but into a buffer the caller keeps. The buffer grows to the worst case
// and is never cut back, so only the returned number of leading bytes is JPEG data; 0 means
// failure.
std::size_t ImageCodec::EncodeJpegInto(const std::uint8_t* pixels, int width, int height,
                                       TextureFormat format, int quality, std::vector<std::uint8_t>& buffer)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        return 0;
    }
    TurboJpegHandle& handles = Handles();
    if (handles.encoder == nullptr)
    {
        handles.encoder = tjInitCompress();
    }
    if (handles.encoder == nullptr)
    {
        return 0;
    }
    quality = std::clamp(quality, 1, 100);
    // One value serves both tjBufSize and the encoder. A bound worked out for 4:2:0 could be too
    // small for a 4:4:4 picture.
    int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    unsigned long capacity = tjBufSize(width, height, subsampling);
    // tjBufSize reports bad arguments as -1, which is the largest unsigned long; it must be caught
    // before the resize.
    if (capacity == static_cast<unsigned long>(-1))
    {
        return 0;
    }
    if (buffer.size() < capacity)
    {
        buffer.resize(capacity);
    }
    unsigned char* output = buffer.data();
    unsigned long outputSize = capacity;
    int pitch = width * BytesPerPixel(format);
    // The buffer holds the worst case, so the encoder never has to allocate one of its own.
    if (tjCompress2(handles.encoder, pixels, width, pitch, height, TurboPixelFormat(format), &output,
                    &outputSize, subsampling, quality, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0)
    {
        return 0;
    }
    return static_cast<std::size_t>(outputSize);
}

// Looks at the header alone and applies no budget, so a size given here may belong to a picture
// that Decode refuses.
bool ImageCodec::ReadSize(std::span<const std::uint8_t> bytes, int& width, int& height)
{
    switch (Sniff(bytes))
    {
        case Kind::Jpeg:
        {
            tjhandle decoder = tjInitDecompress();
            if (decoder == nullptr)
            {
                return false;
            }
            int subsampling = 0;
            int colorspace = 0;
            bool read = tjDecompressHeader3(decoder, bytes.data(), static_cast<unsigned long>(bytes.size()),
                                            &width, &height, &subsampling, &colorspace) == 0;
            tjDestroy(decoder);
            return read;
        }
        case Kind::Png:
        {
            // The IHDR chunk follows the signature: length, type, then width and height big-endian.
            if (bytes.size() < 24)
            {
                return false;
            }
            auto word = [&](std::size_t at) {
                // Each byte is widened to unsigned before the shift; as a plain int, a first byte
                // of 0x80 or more would reach the sign bit. Bytes 00 00 04 00 give 1024.
                return (static_cast<std::uint32_t>(bytes[at]) << 24) |
                       (static_cast<std::uint32_t>(bytes[at + 1]) << 16) |
                       (static_cast<std::uint32_t>(bytes[at + 2]) << 8) |
                       static_cast<std::uint32_t>(bytes[at + 3]);
            };
            std::uint32_t w = word(16);
            std::uint32_t h = word(20);
            // PNG allows sides from 1 to 0x7fffffff, so other values mean a broken header. The
            // check also keeps the casts below from going negative, and on failure width and
            // height stay as they were.
            if (w == 0 || h == 0 || w > 0x7fffffffU || h > 0x7fffffffU)
            {
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }
        case Kind::Unknown:
            break;
    }
    return false;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const std::uint8_t* pixels, int width, int height,
                                                TextureFormat format)
{
    std::vector<std::uint8_t> result;
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        return result;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PngFormat(format);
    // The negative stride tells libpng that the top row is the last one in memory, the mirror of
    // how DecodePng reads.
    auto stride = -static_cast<png_int_32>(width * BytesPerPixel(format));
    png_alloc_size_t size = 0;
    // With no memory to write to, libpng runs the encoding just to learn its length, so the
    // picture is compressed twice: once to size the vector and once to fill it.
    if (png_image_write_get_memory_size(image, size, 0, pixels, stride, nullptr) == 0)
    {
        return result;
    }
    result.resize(size);
    if (png_image_write_to_memory(&image, result.data(), &size, 0, pixels, stride, nullptr) == 0)
    {
        result.clear();
        return result;
    }
    // The write stores the length it really used in size, and the vector is set to exactly that.
    result.resize(size);
    return result;
}

}  // namespace Quorvane::Engine
