/*
 * Supplies the input pictures for the benchmarks, with small helpers that read, patch and decode
 * files. A width of 4096 is answered with the sample from the source tree. Another width is
 * derived from that file by a decode, an enlargement where needed and a fresh JPEG encode, and its
 * path is then remembered, so the work is done once per process.
 */
#include "bench/BenchSamples.h"

#include <turbojpeg.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace Quorvane::Bench {

namespace {

const std::string kSample = std::string(QUORVANE_SOURCE_DIR) + "/samples/panoramas/interior-4096x2048.jpg";

std::string MakeSample(int width)
{
    std::string path =
        (std::filesystem::temp_directory_path() / ("quorvane-bench-sample-" + std::to_string(width) + ".jpg"))
            .string();
    std::vector<unsigned char> bytes = ReadFile(kSample);
    tjhandle decoder = tjInitDecompress();
    tjhandle encoder = tjInitCompress();
    int fullWidth = 0;
    int fullHeight = 0;
    int subsampling = 0;
    int colorspace = 0;
    tjDecompressHeader3(decoder, bytes.data(), bytes.size(), &fullWidth, &fullHeight, &subsampling,
                        &colorspace);
    // The decode is capped at the source width. With a 4096 x 2048 source, 1024 decodes straight
    // to 1024 x 512, while 8192 decodes at 4096 x 2048 and is enlarged below.
    int decodeWidth = std::min(width, fullWidth);
    int decodeHeight = decodeWidth / 2;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(decodeWidth) * decodeHeight * 3);
    tjDecompress2(decoder, bytes.data(), bytes.size(), pixels.data(), decodeWidth, decodeWidth * 3,
                  decodeHeight, TJPF_RGB, 0);
    // 8192 / 4096 gives 2; a width up to the source's gives 1, which turns the loop into a plain
    // copy. The division truncates, so a larger width has to be a whole multiple of the source's.
    int factor = width / decodeWidth;
    std::vector<unsigned char> scaled(static_cast<std::size_t>(width) * (width / 2) * 3);
    for (int y = 0; y < width / 2; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Nearest pixel: with factor 2, target (5, 3) reads source (2, 1).
            const unsigned char* from =
                &pixels[(static_cast<std::size_t>(y / factor) * decodeWidth + x / factor) * 3];
            std::copy(from, from + 3, &scaled[(static_cast<std::size_t>(y) * width + x) * 3]);
        }
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, TurboJPEG allocates the output itself, hence the tjFree
    // below.
    tjCompress2(encoder, scaled.data(), width, width * 3, width / 2, TJPF_RGB, &jpeg, &size, subsampling, 90,
                0);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    tjFree(jpeg);
    tjDestroy(decoder);
    tjDestroy(encoder);
    return path;
}

}  // namespace

std::vector<unsigned char> ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string SamplePath(int width)
{
    if (width == 4096)
    {
        return kSample;
    }
    // The first call for a width pays for the decode and encode, so callers fetch the path before
    // their timed loop.
    static std::map<int, std::string> made;
    auto found = made.find(width);
    if (found == made.end())
    {
        found = made.emplace(width, MakeSample(width)).first;
    }
    return found->second;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
    // again: "a" to "aa" turns "aa" into "aaaa" and stops.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
    return text;
}

void DecodeRgba(tjhandle decoder, const std::vector<unsigned char>& bytes, std::vector<unsigned char>& pixels,
                int& width, int& height)
{
    int subsampling = 0;
    int colorspace = 0;
    // The header comes first because the buffer size depends on it: 4096 x 2048 needs 33,554,432
    // bytes.
    tjDecompressHeader3(decoder, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace);
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    tjDecompress2(decoder, bytes.data(), bytes.size(), pixels.data(), width, width * 4, height, TJPF_RGBA, 0);
}

}  // namespace Quorvane::Bench
