/*
 * Encodes, decodes and damages pictures to check the image codec's pixel layouts, row order,
 * reductions and refusals. Pixels have the bottom row first throughout. A decode asks the caller
 * for memory through a callback that gets the final size, so a test can tell from that callback
 * whether a picture was refused before allocating; the banded JPEG decode hands its rows to a sink
 * instead. Claiming rewrites the size in a file's header to make pictures that promise more than
 * they hold.
 */
#include "engine/graphics/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace Quorvane::Engine {
namespace {

// A 16 x 8 RGBA picture: bottom row red, top row blue, a gradient between.
std::vector<std::uint8_t> MakePixels(int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = y == 0 ? 255 : 0;
            // Runs from 0 in the first column to 255 in the last; a width of 1 would divide by
            // zero.
            p[1] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[2] = y == height - 1 ? 255 : 0;
            // Differs from the 0 and 255 of red and blue, so a test can see where a layout puts
            // alpha.
            p[3] = 200;
        }
    }
    return pixels;
}

// Decodes with an edge limit of 16384 into a vector sized by the callback. On a failure before the
// callback the result is empty and width and height keep their old values, so ok has to be checked
// first.
std::vector<std::uint8_t> DecodeAll(std::span<const std::uint8_t> bytes, TextureFormat format, int& width,
                                    int& height, bool& ok)
{
    std::vector<std::uint8_t> out;
    ok = ImageCodec::Decode(bytes, format, 16384, [&](int w, int h) {
        width = w;
        height = h;
        out.resize(static_cast<std::size_t>(w) * h * BytesPerPixel(format));
        return out.data();
    });
    return out;
}

// Collects a banded decode into one bottom-row-first picture.
class Collect : public ImageCodec::RowSink
{
public:
    explicit Collect(TextureFormat format) : mFormat(format) {}
    bool Begin(int width, int height) override
    {
        mWidth = width;
        mHeight = height;
        pixels.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(mFormat), 0);
        return true;
    }
    // Places a band by its first row, counted from the bottom, so bands may arrive in either
    // order. A failed assertion returns from this method before the copy can write outside the
    // picture, but doesn't end the test.
    void Rows(int firstRow, int count, const std::uint8_t* rows) override
    {
        ASSERT_GE(firstRow, 0);
        ASSERT_LE(firstRow + count, mHeight);
        std::size_t stride = static_cast<std::size_t>(mWidth) * BytesPerPixel(mFormat);
        std::memcpy(pixels.data() + stride * static_cast<std::size_t>(firstRow), rows,
                    stride * static_cast<std::size_t>(count));
        rowsSeen += count;
    }
    std::vector<std::uint8_t> pixels;
    int rowsSeen = 0;

private:
    TextureFormat mFormat;
    int mWidth = 0;
    int mHeight = 0;
};

// A missing file gives an empty vector instead of an error, which is why several tests assert
// first that the bytes aren't empty.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ImageCodecTest, PngRoundTripKeepsPixelsAndRowOrderInEveryFormat)
{
    auto pixels = MakePixels(16, 8);
    auto png = ImageCodec::EncodePng(pixels.data(), 16, 8, TextureFormat::RGBA32);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(ImageCodec::Sniff(png), ImageCodec::Kind::Png);

    int width = 0;
    int height = 0;
    bool ok = false;
    auto rgba = DecodeAll(png, TextureFormat::RGBA32, width, height, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(rgba, pixels);

    // The other layouts hold the same channels in their own order; the bottom row stays first.
    auto argb = DecodeAll(png, TextureFormat::ARGB32, width, height, ok);
    ASSERT_TRUE(ok);
    // In this layout alpha comes first: 200, then the bottom row's red of 255.
    EXPECT_EQ(argb[0], 200);
    EXPECT_EQ(argb[1], 255);
    auto rgb = DecodeAll(png, TextureFormat::RGB24, width, height, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rgb.size(), 16u * 8u * 3u);
    // Rows are 48 bytes, so the top row, number 7, starts at byte 336.
    std::size_t topRow = std::size_t{7} * 16 * 3;
    EXPECT_EQ(rgb[topRow + 0], 0);
    EXPECT_EQ(rgb[topRow + 2], 255);
}

TEST(ImageCodecTest, JpegRoundTripIsCloseAndTopRowComesLast)
{
    auto pixels = MakePixels(16, 8);
    auto jpeg = ImageCodec::EncodeJpeg(pixels.data(), 16, 8, TextureFormat::RGBA32, 100);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(ImageCodec::Sniff(jpeg), ImageCodec::Kind::Jpeg);
    int width = 0;
    int height = 0;
    bool ok = false;
    auto rgb = DecodeAll(jpeg, TextureFormat::RGB24, width, height, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    // JPEG is lossy, so the colours are held to bounds instead of exact values. Byte 7 * 48 + 2 =
    // 338 is the blue of the first pixel in the top row.
    EXPECT_GT(rgb[0], 200);               // bottom row red
    EXPECT_GT(rgb[7 * 16 * 3 + 2], 200);  // top row blue
    EXPECT_LT(rgb[7 * 16 * 3 + 0], 60);
}

TEST(ImageCodecTest, BandedJpegDecodeMatchesTheWholeDecode)
{
    auto bytes = ReadFile(std::string(QUORVANE_SAMPLES_DIR) + "/panoramas/city.jpg");
    ASSERT_FALSE(bytes.empty());
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::ARGB32})
    {
        int width = 0;
        int height = 0;
        bool ok = false;
        auto whole = DecodeAll(bytes, format, width, height, ok);
        ASSERT_TRUE(ok);
        Collect banded(format);
        // Bands of 37 rows don't line up with JPEG's blocks of 8 or 16 rows, so bands begin and
        // end inside blocks.
        ASSERT_TRUE(ImageCodec::DecodeJpegInBands(bytes, format, 16384, 37, banded));
        EXPECT_EQ(banded.rowsSeen, height);
        // Both use the same decoder; allow for a different upsampling path.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
        {
            // A byte counts as different from 3 levels up, and fewer than one in a thousand may
            // be.
            differing += std::abs(int(whole[i]) - int(banded.pixels[i])) > 2 ? 1 : 0;
        }
        EXPECT_LT(differing, whole.size() / 1000) << static_cast<int>(format);
    }
    Collect none(TextureFormat::RGBA32);
    auto png = ImageCodec::EncodePng(MakePixels(4, 4).data(), 4, 4, TextureFormat::RGBA32);
    EXPECT_FALSE(ImageCodec::DecodeJpegInBands(png, TextureFormat::RGBA32, 16384, 8, none));
}

TEST(ImageCodecTest, LowerQualityGivesSmallerFiles)
{
    auto pixels = MakePixels(64, 32);
    auto best = ImageCodec::EncodeJpeg(pixels.data(), 64, 32, TextureFormat::RGBA32, 100);
    auto rough = ImageCodec::EncodeJpeg(pixels.data(), 64, 32, TextureFormat::RGBA32, 10);
    ASSERT_FALSE(rough.empty());
    EXPECT_LT(rough.size(), best.size());
}

TEST(ImageCodecTest, DecodesTheSamplePhotographAtItsSize)
{
    auto bytes = ReadFile(std::string(QUORVANE_SAMPLES_DIR) + "/panoramas/interior.jpg");
    ASSERT_FALSE(bytes.empty());
    int width = 0;
    int height = 0;
    bool ok = false;
    DecodeAll(bytes, TextureFormat::ARGB32, width, height, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 512);
}

TEST(ImageCodecTest, RefusesPicturesLargerThanTheLimitBeforeAllocating)
{
    auto pixels = MakePixels(16, 8);
    auto jpeg = ImageCodec::EncodeJpeg(pixels.data(), 16, 8, TextureFormat::RGBA32, 90);
    // Rewrite the frame header's size to 60000 x 60000.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
    {
        // The frame header follows one of these markers: two bytes of length and one of precision,
        // then height and width from offset 5, high byte first. 0xea60 is 60000.
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2))
        {
            jpeg[i + 5] = 0xea;
            jpeg[i + 6] = 0x60;
            jpeg[i + 7] = 0xea;
            jpeg[i + 8] = 0x60;
            break;
        }
    }
    bool allocated = false;
    std::string error;
    bool ok = ImageCodec::Decode(
        jpeg, TextureFormat::RGBA32, 16384,
        [&](int, int) -> std::uint8_t* {
            allocated = true;
            return nullptr;
        },
        &error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(allocated);
    EXPECT_NE(error.find("60000"), std::string::npos) << error;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xffffffffU;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
        {
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is mixed in just when the bit being shifted out was set.
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

void PutBigEndian(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        // For 16384 (0x4000) in two bytes this writes 40, then 00. Higher bits that don't fit are
        // dropped, so a JPEG size must stay within 65535.
        at[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
    }
}

// The same bytes with the frame header (JPEG) or IHDR (PNG) claiming width x height.
std::vector<std::uint8_t> Claiming(std::vector<std::uint8_t> bytes, std::uint32_t width, std::uint32_t height)
{
    if (ImageCodec::Sniff(bytes) == ImageCodec::Kind::Png)
    {
        // Behind the 8-byte signature and the chunk's length and type, the IHDR data starts at 16
        // with the width, then the height.
        PutBigEndian(bytes.data() + 16, width, 4);
        PutBigEndian(bytes.data() + 20, height, 4);
        // The checksum covers the type and 13 data bytes, 17 from offset 12, and stands right
        // after them at 29. Without a new one the picture could be refused for a bad checksum
        // instead of its size.
        PutBigEndian(bytes.data() + 29, Crc32(bytes.data() + 12, 17), 4);
        return bytes;
    }
    // Starts behind the two-byte start marker. JPEG states height before width, the reverse of
    // PNG; without a frame header of these kinds the bytes come back unchanged.
    for (std::size_t i = 2; i + 8 < bytes.size(); ++i)
    {
        if (bytes[i] == 0xff && (bytes[i + 1] == 0xc0 || bytes[i + 1] == 0xc1 || bytes[i + 1] == 0xc2))
        {
            PutBigEndian(bytes.data() + i + 5, height, 2);
            PutBigEndian(bytes.data() + i + 7, width, 2);
            break;
        }
    }
    return bytes;
}

std::vector<std::uint8_t> Fixture(const std::string& name)
{
    return ReadFile(std::string(QUORVANE_FIXTURES_DIR) + "/images/" + name);
}

TEST(ImageCodecTest, PicturesLargerThanTheirUseAreDecodedReducedToFit)
{
    auto large = ReadFile(std::string(QUORVANE_SAMPLES_DIR) + "/panoramas/interior-4096x2048.jpg");
    ASSERT_FALSE(large.empty());
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        int maxEdge;
        int width;
        int height;
    };
    // The limit bounds the longer edge, and the largest reduction step that fits is expected. For
    // 3000, 5/8 of 4096 is 2560, while 6/8 would be 3072. The PNG of width 32 with a limit of 20
    // is halved to 16.
    const std::vector<Case> cases = {
        {large, 16384, 4096, 2048},  // fits: full size
        {large, 3000, 2560, 1280},   // the decoder's five eighths
        {large, 1024, 1024, 512},    // a quarter
        {large, 256, 256, 128},      // an eighth, then averaged by two
        {Fixture("progressive-48x24.jpg"), 12, 12, 6},
        {Fixture("rgb-32x16.png"), 8, 8, 4},
        {Fixture("interlaced-32x16.png"), 20, 16, 8},
        {Fixture("palette-32x16.png"), 32, 32, 16},
    };
    for (const Case& c : cases)
    {
        for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24})
        {
            int width = 0;
            int height = 0;
            bool ok = false;
            std::vector<std::uint8_t> pixels;
            std::string error;
            ok = ImageCodec::Decode(
                c.bytes, format, c.maxEdge,
                [&](int w, int h) {
                    width = w;
                    height = h;
                    pixels.assign(static_cast<std::size_t>(w) * h * BytesPerPixel(format), 0);
                    return pixels.data();
                },
                &error);
            EXPECT_TRUE(ok) << c.maxEdge << ": " << error;
            EXPECT_EQ(width, c.width) << c.maxEdge;
            EXPECT_EQ(height, c.height) << c.maxEdge;
            // Still a picture, not a grey or black field: the rows differ.
            ASSERT_FALSE(pixels.empty());
            // Compares the first quarter of the bytes with the quarter that starts halfway: in the
            // 8 x 4 RGBA picture, the 32 bytes of row 0 with those of row 2.
            EXPECT_NE(std::memcmp(pixels.data(), pixels.data() + pixels.size() / 2, pixels.size() / 4), 0);
        }
    }
    // The banded decoder, which fills a texture of the device's limit, reduces the same way.
    Collect banded(TextureFormat::RGBA32);
    // A limit of 2048 halves 4096 x 2048 to 2048 x 1024, hence 1024 rows.
    ASSERT_TRUE(ImageCodec::DecodeJpegInBands(large, TextureFormat::RGBA32, 2048, 32, banded));
    EXPECT_EQ(banded.rowsSeen, 1024);
}

TEST(ImageCodecTest, BombsWhoseDataCannotBackTheirSizeAreRefusedBeforeAllocating)
{
    struct Case
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    // A 2,625-byte picture claiming 16384 x 16384 wanted 1.1 GB; progressive 1.9 GB.
    const std::vector<Case> cases = {
        {"baseline", Claiming(Fixture("baseline-64x32.jpg"), 16384, 16384), "cannot hold"},
        {"progressive", Claiming(Fixture("progressive-48x24.jpg"), 16384, 16384), "cannot hold"},
        {"gray", Claiming(Fixture("gray-40x20.jpg"), 8000, 4000), "cannot hold"},
        {"png", Claiming(Fixture("rgb-32x16.png"), 16384, 16384), "cannot hold"},
        {"interlaced png", Claiming(Fixture("interlaced-32x16.png"), 30000, 100), "cannot hold"},
        {"beyond the absolute budget", Claiming(Fixture("baseline-64x32.jpg"), 65000, 65000),
         "beyond the budget"},
    };
    for (const Case& c : cases)
    {
        // The small limit would ask for a small, reduced picture, yet the refusal must come all
        // the same, since it judges the claimed size and not the output.
        for (int maxEdge : {256, 16384})
        {
            bool allocated = false;
            std::string error;
            bool budget = false;
            EXPECT_FALSE(ImageCodec::Decode(
                c.bytes, TextureFormat::RGBA32, maxEdge,
                [&](int, int) -> std::uint8_t* {
                    allocated = true;
                    return nullptr;
                },
                &error, &budget))
                << c.name;
            EXPECT_FALSE(allocated) << c.name;
            // The flag tells a refusal over size from a file that is damaged or no picture at all.
            EXPECT_TRUE(budget) << c.name;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
    // The banded path has to refuse the progressive case too, before any row reaches the sink.
    Collect none(TextureFormat::RGBA32);
    bool budget = false;
    EXPECT_FALSE(ImageCodec::DecodeJpegInBands(cases[1].bytes, TextureFormat::RGBA32, 4096, 16, none, nullptr,
                                               &budget));
    EXPECT_EQ(none.rowsSeen, 0);
    EXPECT_TRUE(budget);
}

TEST(ImageCodecTest, WorkBeyondTheBudgetsIsRefusedEvenWhenTheDataIsLargeEnough)
{
    // Padding after the picture makes the file large enough for its claim; the progressive
    // decoder would then need all coefficients of 16384 x 16384 (768 MB), the PNG reader the whole
    // 12000 x 12000 picture.
    auto progressive = Claiming(Fixture("progressive-48x24.jpg"), 16384, 16384);
    // The 614,400 zero bytes get the file past the check of size against data, which would
    // otherwise refuse it first and hide the budget tested here.
    progressive.resize(progressive.size() + 600 * 1024, 0);
    auto png = Claiming(Fixture("rgb-32x16.png"), 12000, 12000);
    png.resize(png.size() + 600 * 1024, 0);
    for (const auto& bytes : {progressive, png})
    {
        bool allocated = false;
        std::string error;
        bool budget = false;
        // With an edge limit of 4096 the output itself would be reduced, so what is refused is the
        // memory the decoder needs on the way.
        EXPECT_FALSE(ImageCodec::Decode(
            bytes, TextureFormat::RGBA32, 4096,
            [&](int, int) -> std::uint8_t* {
                allocated = true;
                return nullptr;
            },
            &error, &budget));
        EXPECT_FALSE(allocated);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(budget) << error;
    }
}

TEST(ImageCodecTest, RejectsBytesThatAreNoPicture)
{
    // Empty input, a single byte, another format's signature, and the beginnings of a JPEG and a
    // PNG; the last two start like pictures but end before any size is known.
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {0x00},
        {'G', 'I', 'F', '8', '9', 'a'},
        {0xff, 0xd8, 0xff},
        {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a},
    };
    for (const auto& bytes : cases)
    {
        std::vector<std::uint8_t> out;
        std::string error;
        // Set, to see the decoder clear it: these are no pictures, not refusals by a budget.
        bool budget = true;
        bool ok = ImageCodec::Decode(
            bytes, TextureFormat::RGBA32, 16384,
            [&](int w, int h) {
                out.resize(static_cast<std::size_t>(w) * h * 4);
                return out.data();
            },
            &error, &budget);
        EXPECT_FALSE(ok) << bytes.size();
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(budget) << error;
    }
}

// Corrupt and truncated files must never crash the decoder, whatever it makes of them.
TEST(ImageCodecTest, FuzzedJpegAndPngBytesNeverCrash)
{
    auto pixels = MakePixels(32, 16);
    const std::vector<std::vector<std::uint8_t>> seeds = {
        ImageCodec::EncodeJpeg(pixels.data(), 32, 16, TextureFormat::RGBA32, 90),
        ImageCodec::EncodePng(pixels.data(), 32, 16, TextureFormat::RGBA32),
        ReadFile(std::string(QUORVANE_SAMPLES_DIR) + "/panoramas/forest.jpg"),
    };
    // A fixed seed makes the same damage on each run, so a crash can be repeated.
    std::mt19937 random(1234);
    for (const auto& seed : seeds)
    {
        ASSERT_FALSE(seed.empty());
        std::vector<std::vector<std::uint8_t>> variants;
        for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{20},
                                seed.size() / 3, seed.size() / 2, seed.size() - 1})
        {
            variants.emplace_back(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(cut));
        }
        for (int round = 0; round < 60; ++round)
        {
            std::vector<std::uint8_t> bytes = seed;
            int flips = 1 + round % 8;
            for (int i = 0; i < flips; ++i)
            {
                // Positions stay within the first 601 bytes, or the whole file if it is shorter,
                // where headers and tables lie; a change there reaches more of the decoder than
                // one in the pixel data.
                std::size_t at = std::uniform_int_distribution<std::size_t>(
                    0, std::min<std::size_t>(bytes.size() - 1, 600))(random);
                bytes[at] = static_cast<std::uint8_t>(random());
            }
            variants.push_back(std::move(bytes));
        }
        for (const auto& bytes : variants)
        {
            for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::ARGB32})
            {
                std::vector<std::uint8_t> out;
                // The result is ignored because a damaged file may still decode. Each seed gives
                // 67 variants (7 cuts and 60 rounds), tried in three formats by both decoders.
                ImageCodec::Decode(bytes, format, 4096, [&](int w, int h) {
                    out.resize(static_cast<std::size_t>(w) * h * BytesPerPixel(format));
                    return out.data();
                });
                // The sink checks each band's range, so a damaged file that yields rows outside
                // its announced picture fails here.
                Collect banded(format);
                ImageCodec::DecodeJpegInBands(bytes, format, 4096, 16, banded);
            }
        }
    }
}

}  // namespace
}  // namespace Quorvane::Engine
