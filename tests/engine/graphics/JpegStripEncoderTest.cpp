/*
 * Checks that a picture coded in strips decodes to exactly the pixels that a single-threaded
 * libjpeg-turbo encoder gives. Synthetic pixels go through the strip encoder into a temporary file
 * and through the library's encoder in memory, and both JPEGs are then decoded by the same routine
 * and compared byte for byte. The reference has to use the same quality and chroma choices as the
 * strips, or the comparison means nothing. The raw bytes are also scanned for restart markers,
 * since wrong numbering at a strip join is checked apart from the pixels. A second test covers the
 * strip count and refused input.
 */
#include "engine/graphics/JpegStripEncoder.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Quorvane::Engine {
namespace {

// A gradient with noise, bottom row first, in `format`.
std::vector<std::uint8_t> MakePixels(int width, int height, TextureFormat format)
{
    const int channels = BytesPerPixel(format);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * channels);
    std::mt19937 random(11);
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        // With 4 channels and a width of 600, byte 2405 belongs to pixel 601, which is column 1 of
        // row 1, and is its channel 1.
        const std::size_t pixel = i / channels;
        // The sum can pass 255 (row 1035 alone adds 345), so the mask wraps it into a byte. The
        // fixed seed repeats the same noise on every run.
        pixels[i] = static_cast<std::uint8_t>(
            (pixel % width / 5 + pixel / width / 3 + i % channels * 40 + random() % 32) & 0xff);
    }
    return pixels;
}

int TurboFormat(TextureFormat format)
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

// Gives tightly packed RGB, top row first, or an empty vector when the header or the data can't be
// decoded.
std::vector<std::uint8_t> DecodeRgb(const std::vector<std::uint8_t>& jpeg, int& width, int& height)
{
    tjhandle handle = tjInitDecompress();
    int subsampling = 0;
    int colorspace = 0;
    std::vector<std::uint8_t> pixels;
    if (tjDecompressHeader3(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height,
                            &subsampling, &colorspace) == 0)
    {
        pixels.resize(static_cast<std::size_t>(width) * height * 3);
        // Stopping on warnings turns damaged or short data into a failure, where the library would
        // otherwise carry on and fill in the rest.
        if (tjDecompress2(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), pixels.data(), width,
                          0, height, TJPF_RGB, TJFLAG_STOPONWARNING) != 0)
        {
            pixels.clear();
        }
    }
    tjDestroy(handle);
    return pixels;
}

// The codec library's one-thread encoder with the same choices.
std::vector<std::uint8_t> OneEncoder(const std::vector<std::uint8_t>& pixels, int width, int height,
                                     TextureFormat format, int quality)
{
    tjhandle handle = tjInitCompress();
    unsigned char* output = nullptr;
    unsigned long size = 0;
    // The library allocates the output because it starts null, so tjFree has to release it.
    // Quality 90 and up keeps full chroma; below that it is halved both ways.
    tjCompress2(handle, pixels.data(), width, 0, height, TurboFormat(format), &output, &size,
                quality >= 90 ? TJSAMP_444 : TJSAMP_420, quality, TJFLAG_BOTTOMUP);
    std::vector<std::uint8_t> jpeg(output, output + size);
    tjFree(output);
    tjDestroy(handle);
    return jpeg;
}

std::vector<std::uint8_t> InStrips(JpegStripEncoder& encoder, const std::vector<std::uint8_t>& pixels,
                                   int width, int height, TextureFormat format, int quality, int strips)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "quorvane-JpegStripEncoderTest.jpg";
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    // An ASSERT can't be used in a function that returns a value, so the failure is recorded and
    // an empty result ends the case in the caller.
    EXPECT_NE(file, nullptr);
    if (file == nullptr)
    {
        return {};
    }
    const bool written = encoder.Write(pixels.data(), width, height, format, quality, strips, file);
    // Closing flushes the buffered bytes, which must happen before the file is read back.
    std::fclose(file);
    EXPECT_TRUE(written);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return jpeg;
}

// The restart markers of the scan, in file order.
std::vector<int> RestartNumbers(const std::vector<std::uint8_t>& jpeg)
{
    std::vector<int> numbers;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
    {
        // Inside coded data a 0xff byte is followed by a stuffed zero, so 0xff with 0xd0 to 0xd7
        // there can only be a restart marker.
        if (jpeg[i] == 0xff && jpeg[i + 1] >= 0xd0 && jpeg[i + 1] <= 0xd7)
        {
            numbers.push_back(jpeg[i + 1] - 0xd0);
        }
    }
    return numbers;
}

TEST(JpegStripEncoderTest, StripsDecodeToThePixelsOfOneEncoder)
{
    struct Case
    {
        TextureFormat format;
        int quality;
        int height;  // 1036 ends inside an MCU row of either height
        int strips;
    };
    const Case cases[] = {
        {TextureFormat::RGB24, 100, 1036, 4},
        {TextureFormat::RGBA32, 100, 1024, 3},
        {TextureFormat::ARGB32, 95, 1036, 2},
        {TextureFormat::RGBA32, 80, 1036, 4},  // half chroma, fast transform
    };
    JpegStripEncoder encoder;  // one encoder for all: its kept buffers must not leak into the next
    const int width = 600;
    for (const Case& test : cases)
    {
        const auto pixels = MakePixels(width, test.height, test.format);
        const auto jpeg =
            InStrips(encoder, pixels, width, test.height, test.format, test.quality, test.strips);
        int stripsWidth = 0;
        int stripsHeight = 0;
        const auto decoded = DecodeRgb(jpeg, stripsWidth, stripsHeight);
        int oneWidth = 0;
        int oneHeight = 0;
        const auto expected =
            DecodeRgb(OneEncoder(pixels, width, test.height, test.format, test.quality), oneWidth, oneHeight);
        // Two failed decodes would both be empty and compare equal, so this has to come first.
        ASSERT_FALSE(decoded.empty()) << test.quality;
        EXPECT_EQ(stripsWidth, width);
        EXPECT_EQ(stripsHeight, test.height);
        EXPECT_TRUE(decoded == expected) << "quality " << test.quality << ", " << test.strips << " strips";

        // One restart marker between MCU rows, numbered 0 to 7 in turn across the joins.
        const int mcuHeight = test.quality >= 90 ? 8 : 16;
        const std::vector<int> numbers = RestartNumbers(jpeg);
        // Rounds up to whole MCU rows, less one because no marker follows the last: 1036 rows give
        // 130 - 1 = 129 markers at height 8, and 65 - 1 = 64 at height 16.
        ASSERT_EQ(static_cast<int>(numbers.size()), (test.height + mcuHeight - 1) / mcuHeight - 1);
        for (std::size_t i = 0; i < numbers.size(); ++i)
        {
            ASSERT_EQ(numbers[i], static_cast<int>(i % 8)) << i;
        }
    }
}

TEST(JpegStripEncoderTest, OnlyLargePicturesAreSplitAndBadInputIsRefused)
{
    EXPECT_EQ(JpegStripEncoder::StripsFor(1024, 512), 1);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into one
    // strip; 16 cores give four.
    EXPECT_EQ(JpegStripEncoder::StripsFor(4096, 2048), std::clamp(cores, 1, 4));
    JpegStripEncoder encoder;
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    EXPECT_FALSE(encoder.Write(nullptr, 64, 64, TextureFormat::RGBA32, 100, 2, sink));
    // JPEG stores each dimension in 16 bits, so a width of 70000 is past the limit of 65535 even
    // though the pixels themselves are valid.
    const auto pixels = MakePixels(70000, 1, TextureFormat::RGB24);
    EXPECT_FALSE(encoder.Write(pixels.data(), 70000, 1, TextureFormat::RGB24, 100, 2, sink));
    std::fclose(sink);
}

}  // namespace
}  // namespace Quorvane::Engine
