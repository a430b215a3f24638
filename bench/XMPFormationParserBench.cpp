// Extended XMP extraction from a 10 MB stereo panorama camera JPEG, against reading the file:
//  - ReadFile: the whole file into memory;
//  - GetXMPDataString: read, join the 150 extended segments, look up "GImage:Data";
//  - RightEyeBytes: the same plus the Base64 decode of the 7.3 MB right-eye payload;
//  - HostileLookup: the property lookup on 1 and 8 MB of empty values, unclosed values and
//    elements that never close; linear time shows as 8 times the 1 MB figure.
// The file is written at start-up into the temporary folder: the 4096 x 2048 sample as the main
// picture and 7.3 MB of random bytes as the right eye (extraction never decodes the picture).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/text/Base64.h"
#include "module/panorama/XMPFormationParser.h"

using Quorvane::Module::Panorama::XMPFormationParser;

namespace {

// One sized read, as the parser reads a file.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

void PutSegment(std::string& out, const std::string& body)
{
    std::size_t length = body.size() + 2;
    out += "\xFF\xE1";
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
    out += body;
}

void Put32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// A JPEG with the camera's XMP layout: the main packet names the GUID, the extended packet
// carries GImage:Data in chunks of 65400 bytes.
std::string MakeStereoJpeg()
{
    std::string main =
        ReadText(std::string(QUORVANE_SOURCE_DIR) + "/samples/panoramas/interior-4096x2048.jpg");
    std::mt19937 random(7);
    std::vector<std::uint8_t> right(7'300'000);
    for (std::uint8_t& byte : right)
    {
        byte = static_cast<std::uint8_t>(random());
    }
    const std::string guid = "0123456789ABCDEF0123456789ABCDEF";
    std::string extended = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description GImage:Data=\"" +
                           Quorvane::Engine::Base64::Encode(right) + "\"/></rdf:RDF></x:xmpmeta>";
    std::string file = "\xFF\xD8";
    PutSegment(file, std::string("http://ns.adobe.com/xap/1.0/") + '\0' +
                         "<x:xmpmeta><rdf:RDF><rdf:Description xmpNote:HasExtendedXMP=\"" + guid +
                         "\" GImage:Mime=\"image/jpeg\"/></rdf:RDF></x:xmpmeta>");
    for (std::size_t offset = 0; offset < extended.size(); offset += 65400)
    {
        std::string body = std::string("http://ns.adobe.com/xmp/extension/") + '\0' + guid;
        Put32(body, static_cast<std::uint32_t>(extended.size()));
        Put32(body, static_cast<std::uint32_t>(offset));
        body += extended.substr(offset, 65400);
        PutSegment(file, body);
    }
    file += main.substr(2);
    return file;
}

const std::string& StereoPath()
{
    static const std::string path = [] {
        std::string target =
            (std::filesystem::temp_directory_path() / "quorvane-bench-stereo-10mb.jpg").string();
        std::ofstream(target, std::ios::binary) << MakeStereoJpeg();
        return target;
    }();
    return path;
}

void ReadFile(benchmark::State& state)
{
    const std::string& path = StereoPath();
    for (auto _ : state)
    {
        std::string text = ReadText(path);
        benchmark::DoNotOptimize(text.data());
        state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(text.size()));
    }
}
BENCHMARK(ReadFile)->Unit(benchmark::kMillisecond);

void GetXMPDataString(benchmark::State& state)
{
    const std::string& path = StereoPath();
    for (auto _ : state)
    {
        std::string base64 = XMPFormationParser::GetXMPDataString(path);
        if (base64.empty())
        {
            state.SkipWithError("no right-eye payload found");
        }
        benchmark::DoNotOptimize(base64.data());
    }
}
BENCHMARK(GetXMPDataString)->Unit(benchmark::kMillisecond);

void RightEyeBytes(benchmark::State& state)
{
    const std::string& path = StereoPath();
    for (auto _ : state)
    {
        auto bytes = Quorvane::Engine::Base64::Decode(XMPFormationParser::GetXMPDataString(path));
        benchmark::DoNotOptimize(bytes->data());
    }
}
BENCHMARK(RightEyeBytes)->Unit(benchmark::kMillisecond);

void HostileLookup(benchmark::State& state)
{
    // Nothing in it matches: every candidate is looked at and given up.
    const std::string unit = "GImage:Data=\"\" <GImage:Data><GImage:Data>x<y ";
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0)))
    {
        text += unit;
    }
    text += "GImage:Data='unclosed";
    for (auto _ : state)
    {
        std::string value = XMPFormationParser::GetProperty(text, XMPFormationParser::mKeyImageData);
        if (!value.empty())
        {
            state.SkipWithError("the hostile text gave a value");
        }
        benchmark::DoNotOptimize(value.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(HostileLookup)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
