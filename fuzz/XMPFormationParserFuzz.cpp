// libFuzzer target: any bytes as a panorama JPEG's XMP. The segment walk, the extended packet
// join, the property lookups, the GPano values and the payload decoders must neither crash nor
// hang, and a joined packet is never larger than its file. Built by XMPFormationParserFuzz.cmake.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/WavReader.h"
#include "engine/runtime/Log.h"
#include "engine/text/Base64.h"
#include "module/panorama/GPanoInfo.h"
#include "module/panorama/XMPFormationParser.h"

using Quorvane::Module::Panorama::GPanoInfo;
using Quorvane::Module::Panorama::XMPFormationParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Quorvane::Engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string error;
    std::optional<std::string> packet = XMPFormationParser::JoinExtendedPacket(text, &error);
    if (packet && packet->size() > size)
    {
        std::abort();
    }
    std::string_view main = XMPFormationParser::GetMainPacket(text);
    GPanoInfo info = GPanoInfo::Read(main);
    GPanoInfo::Area area = info.GetArea();
    if (!(area.width > 0.0f && area.height > 0.0f && area.left + area.width <= 1.0001f))
    {
        std::abort();
    }
    (void)info.GetInitialYaw();

    for (std::string_view key : {XMPFormationParser::mKeyImageData, XMPFormationParser::mKeyAudioData})
    {
        std::string payload = XMPFormationParser::FindPayload(text, key, "fuzz");
        if (auto bytes = Quorvane::Engine::Base64::Decode(payload))
        {
            (void)Quorvane::Engine::WavReader::Read(*bytes, "fuzz");
        }
    }
    (void)Quorvane::Engine::WavReader::Read(std::span(data, size), "fuzz");
    std::vector<std::uint8_t> copy(data, data + size);
    (void)XMPFormationParser::ConvertByteToFloat(copy);
    return 0;
}
