// Marker, building and panorama records: each decoder on the same bytes, and what decodes is
// written and read back. Decoders refuse bad input with JsonError and nothing else.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/json/JsonError.h"
#include "engine/runtime/Log.h"
#include "module/scheme/BuildingInfo.h"
#include "module/scheme/PanoramaInfo.h"
#include "module/standpoint/StandPointData.h"

namespace {

using Quorvane::Engine::JsonError;
using Quorvane::Module::Scheme::BuildingInfo;
using Quorvane::Module::Scheme::PanoramaInfo;
using Quorvane::Module::StandPoint::StandPointData;

// Swallows JsonError alone. Any other exception passes through and ends the process, which is how
// the fuzzer notices it.
template <typename Decode>
void Try(Decode decode)
{
    try
    {
        decode();
    }
    catch (const JsonError&)
    {
    }
}

}  // namespace

// Each decoder runs in its own Try, so a refusal by one does not keep the later ones from seeing
// the same bytes. The read-back checks that encoded text can be decoded without a crash or a
// foreign exception; the two records are not compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Quorvane::Engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Try([&] {
        for (const auto& marker : StandPointData::DecodeList(text))
        {
            // List entries can be empty, and only a present one can be encoded. A JsonError here
            // ends the rest of this list but not the blocks below.
            if (marker)
            {
                StandPointData::Decode(marker->Encode());
            }
        }
    });
    Try([&] {
        if (auto marker = StandPointData::Decode(text))
        {
            StandPointData::Decode(marker->Encode());
        }
    });
    Try([&] {
        for (const auto& building : BuildingInfo::DecodeList(text))
        {
            if (building)
            {
                BuildingInfo::Decode(building->Encode());
            }
        }
    });
    Try([&] {
        if (auto building = BuildingInfo::Decode(text))
        {
            BuildingInfo::Decode(building->Encode());
        }
    });
    Try([&] {
        for (const auto& panorama : PanoramaInfo::DecodeList(text))
        {
            if (panorama)
            {
                PanoramaInfo::Decode(panorama->Encode());
            }
        }
    });
    return 0;
}
