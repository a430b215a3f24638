#include "engine/graphics/JpegStripDecoder.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "engine/graphics/ImageCodec.h"

namespace Quorvane::Engine {
namespace {

// How a test picture is coded: its chroma subsampling, colour or grey, restart markers.
struct Coding
{
    const char* name;
    int components;
    int hSampling;
    int vSampling;
    int restartRows;
};

// A gradient with noise, so that the compressed data is as dense as a camera picture's.
std::vector<std::uint8_t> MakeJpeg(int width, int height, const Coding& coding)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * coding.components);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            for (int c = 0; c < coding.components; ++c)
            {
                int value = (x * (c + 1) + y * (3 - c)) / 9 + static_cast<int>(random() % 48);
                pixels[(static_cast<std::size_t>(y) * width + x) * coding.components + c] =
                    static_cast<std::uint8_t>(value & 0xff);
            }
        }
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = coding.components;
    info.in_color_space = coding.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (coding.components == 3)
    {
        info.comp_info[0].h_samp_factor = coding.hSampling;
        info.comp_info[0].v_samp_factor = coding.vSampling;
    }
    info.restart_in_rows = coding.restartRows;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row =
            pixels.data() + static_cast<std::size_t>(info.next_scanline) * width * coding.components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(output, output + size);
    std::free(output);
    return bytes;
}

// The one-thread decode of the same library, bottom row first: what the strips must give.
std::vector<std::uint8_t> Reference(const std::vector<std::uint8_t>& bytes, int width, int height)
{
    tjhandle handle = tjInitDecompress();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // Data that ends early is a warning: the rows it could not reach are still written.
    tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), pixels.data(), width, 0,
                  height, TJPF_RGBA, TJFLAG_BOTTOMUP);
    tjDestroy(handle);
    return pixels;
}

class Collect : public ImageCodec::RowSink
{
public:
    bool Begin(int width, int height) override
    {
        this->width = width;
        this->height = height;
        pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
        covered.assign(static_cast<std::size_t>(height), 0);
        return true;
    }
    void Rows(int firstRow, int count, const std::uint8_t* rows) override
    {
        ASSERT_GE(firstRow, 0);
        ASSERT_LE(firstRow + count, height);
        std::size_t stride = static_cast<std::size_t>(width) * 4;
        std::memcpy(pixels.data() + stride * static_cast<std::size_t>(firstRow), rows,
                    stride * static_cast<std::size_t>(count));
        for (int row = firstRow; row < firstRow + count; ++row)
        {
            ++covered[static_cast<std::size_t>(row)];
        }
    }
    bool EveryRowOnce() const
    {
        return std::all_of(covered.begin(), covered.end(), [](int times) { return times == 1; });
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<int> covered;
};

// Holds the whole picture, so the decoder writes the rows into it itself.
class CollectWhole : public Collect
{
public:
    std::uint8_t* Whole() override { return pixels.data(); }
};

// Decodes through the strip decoder itself, with as many strips as asked, at `eighths` / 8.
JpegStripDecoder::Outcome DecodeInStrips(const std::vector<std::uint8_t>& bytes, int strips, int eighths,
                                         Collect& sink, std::string& error)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = static_cast<unsigned int>(eighths);
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    JpegStripDecoder::Outcome outcome =
        JpegStripDecoder::Decode(bytes, info, strips, 48, sink, &error, nullptr);
    jpeg_destroy_decompress(&info);
    return outcome;
}

TEST(JpegStripDecoderTest, StripsGiveThePixelsOfOneDecoderForEveryCoding)
{
    // 1100 rows is no multiple of a row group; restart markers change how the data is read.
    const Coding codings[] = {
        {"4:2:0", 3, 2, 2, 0}, {"4:2:2", 3, 2, 1, 0}, {"4:4:0", 3, 1, 2, 0},
        {"4:4:4", 3, 1, 1, 0}, {"grey", 1, 1, 1, 0},  {"4:2:0 with restarts", 3, 2, 2, 3},
    };
    for (const Coding& coding : codings)
    {
        std::vector<std::uint8_t> bytes = MakeJpeg(640, 1100, coding);
        std::vector<std::uint8_t> expected = Reference(bytes, 640, 1100);
        for (int strips : {2, 3, 4})
        {
            Collect sink;
            std::string error;
            ASSERT_EQ(DecodeInStrips(bytes, strips, 8, sink, error), JpegStripDecoder::Outcome::Done)
                << coding.name << ": " << error;
            EXPECT_TRUE(sink.EveryRowOnce()) << coding.name << ", " << strips << " strips";
            EXPECT_TRUE(sink.pixels == expected) << coding.name << ", " << strips << " strips";
        }
    }
}

TEST(JpegStripDecoderTest, ScaledAndTruncatedPicturesMatchOneDecoder)
{
    std::vector<std::uint8_t> bytes = MakeJpeg(1024, 1040, {"4:2:0", 3, 2, 2, 0});
    {
        // The decoder's own scaling, as for a picture larger than the textures allow.
        Collect sink;
        std::string error;
        ASSERT_EQ(DecodeInStrips(bytes, 3, 4, sink, error), JpegStripDecoder::Outcome::Done) << error;
        EXPECT_EQ(sink.height, 520);
        EXPECT_TRUE(sink.pixels == Reference(bytes, 512, 520));
    }
    {
        // Data that ends early: strips past the end show what one decoder shows there.
        std::vector<std::uint8_t> cut(bytes.begin(),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 6 / 10));
        Collect sink;
        std::string error;
        ASSERT_EQ(DecodeInStrips(cut, 4, 8, sink, error), JpegStripDecoder::Outcome::Done) << error;
        EXPECT_TRUE(sink.EveryRowOnce());
        EXPECT_TRUE(sink.pixels == Reference(cut, 1024, 1040));
    }
}

TEST(JpegStripDecoderTest, OnlyLargeSingleScanPicturesAreSplit)
{
    auto stripsFor = [](const std::vector<std::uint8_t>& bytes, bool progressive) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        EXPECT_EQ(info.progressive_mode != 0, progressive);
        jpeg_start_decompress(&info);
        int strips = JpegStripDecoder::StripsFor(info);
        jpeg_destroy_decompress(&info);
        return strips;
    };
    std::vector<std::uint8_t> large = MakeJpeg(2048, 1024, {"4:2:0", 3, 2, 2, 0});
    EXPECT_EQ(stripsFor(MakeJpeg(1024, 512, {"4:2:0", 3, 2, 2, 0}), false), 1);
    // Every strip of a progressive picture would read all of it before its first row.
    tjhandle transform = tjInitTransform();
    unsigned char* progressive = nullptr;
    unsigned long progressiveSize = 0;
    tjtransform plain{};
    plain.options = TJXOPT_PROGRESSIVE;
    ASSERT_EQ(tjTransform(transform, large.data(), static_cast<unsigned long>(large.size()), 1, &progressive,
                          &progressiveSize, &plain, 0),
              0);
    std::vector<std::uint8_t> progressiveBytes(progressive, progressive + progressiveSize);
    tjFree(progressive);
    tjDestroy(transform);
    EXPECT_EQ(stripsFor(progressiveBytes, true), 1);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    EXPECT_EQ(stripsFor(large, false), std::clamp(cores, 1, 4));
}

TEST(JpegStripDecoderTest, LargePicturesThroughTheCodecMatchOneDecoder)
{
    // The codec's own road: sinks see the rows on the calling thread, in bands, each row once.
    std::vector<std::uint8_t> bytes = MakeJpeg(2048, 1200, {"4:2:0", 3, 2, 2, 0});
    Collect sink;
    std::string error;
    ASSERT_TRUE(ImageCodec::DecodeJpegInBands(bytes, TextureFormat::RGBA32, 4096, 64, sink, &error)) << error;
    EXPECT_TRUE(sink.EveryRowOnce());
    EXPECT_TRUE(sink.pixels == Reference(bytes, 2048, 1200));
}

TEST(JpegStripDecoderTest, SinksHoldingTheWholePictureGetTheSamePixels)
{
    std::vector<std::uint8_t> bytes = MakeJpeg(2048, 1100, {"4:2:0", 3, 2, 2, 0});
    const std::vector<std::uint8_t> expected = Reference(bytes, 2048, 1100);
    for (int strips : {2, 4})
    {
        CollectWhole sink;
        std::string error;
        ASSERT_EQ(DecodeInStrips(bytes, strips, 8, sink, error), JpegStripDecoder::Outcome::Done) << error;
        EXPECT_TRUE(sink.pixels == expected) << strips << " strips";
    }
    // The codec's whole-picture decode, split or not as the machine allows, and a small one that
    // is never split.
    for (auto [width, height] : {std::pair{2048, 1100}, std::pair{320, 200}})
    {
        std::vector<std::uint8_t> picture =
            width == 2048 ? bytes : MakeJpeg(width, height, {"4:4:4", 3, 1, 1, 0});
        std::vector<std::uint8_t> pixels;
        ASSERT_TRUE(ImageCodec::Decode(picture, TextureFormat::RGBA32, 4096, [&](int w, int h) {
            pixels.resize(static_cast<std::size_t>(w) * h * 4);
            return pixels.data();
        }));
        EXPECT_TRUE(pixels == Reference(picture, width, height)) << width;
    }
}

TEST(JpegStripDecoderTest, ASinkThatRefusesToBeginGetsNoRows)
{
    // Begun while the strips already read: a refusal stops them, and nothing reaches the sink.
    class Refusing : public Collect
    {
    public:
        bool Begin(int, int) override { return false; }
    };
    std::vector<std::uint8_t> bytes = MakeJpeg(640, 1100, {"4:2:0", 3, 2, 2, 0});
    Refusing sink;
    std::string error;
    EXPECT_EQ(DecodeInStrips(bytes, 4, 8, sink, error), JpegStripDecoder::Outcome::Failed);
    EXPECT_TRUE(sink.covered.empty());
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace Quorvane::Engine
