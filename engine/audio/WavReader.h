#pragma once
// Reads a RIFF/WAVE file (PCM 8, 16, 24 or 32 bit, or 32-bit float; plain or extensible format)
// into an audio clip. Chunks are checked against the file: a data chunk that claims more than the
// file holds keeps only the whole frames present, as streaming writers leave it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Quorvane::Engine {

class WavReader
{
public:
    // None, with the reason in `error`, for anything that is not a readable WAVE file.
    static std::shared_ptr<AudioClip> Read(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error = nullptr);
    // True when the bytes start like a WAVE file.
    static bool IsWave(std::span<const std::uint8_t> bytes);
};

}  // namespace Quorvane::Engine
