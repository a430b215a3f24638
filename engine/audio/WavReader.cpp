/*
 * Walks the chunks of a RIFF/WAVE byte span and builds a clip from the first data chunk. The
 * format chunk must come earlier, because its values decide how the data is cut into frames.
 * Chunks with other tags are skipped by their size, and failures go through Fail, which fills the
 * optional error text and returns null.
 */
#include "engine/audio/WavReader.h"

#include <cstring>
#include <optional>

namespace Quorvane::Engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Assembles little-endian bytes whatever the host's order. The caller must have checked that four
// bytes exist at this offset.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
           (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Compares the four characters without the terminator. Input too short for the tag gives false, so
// IsWave needs no length check of its own.
bool Is(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5])
{
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

std::shared_ptr<AudioClip> Fail(std::string* error, const char* message)
{
    if (error != nullptr)
    {
        *error = message;
    }
    return nullptr;
}

std::optional<AudioClip::SampleFormat> SampleFormatOf(std::uint16_t tag, int bits)
{
    if (tag == kFormatFloat)
    {
        return bits == 32 ? std::optional(AudioClip::SampleFormat::Float32) : std::nullopt;
    }
    if (tag != kFormatPcm)
    {
        return std::nullopt;
    }
    switch (bits)
    {
        case 8:
            return AudioClip::SampleFormat::Integer8;
        case 16:
            return AudioClip::SampleFormat::Integer16;
        case 24:
            return AudioClip::SampleFormat::Integer24;
        case 32:
            return AudioClip::SampleFormat::Integer32;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool WavReader::IsWave(std::span<const std::uint8_t> bytes)
{
    return Is(bytes, 0, "RIFF") && Is(bytes, 8, "WAVE");
}

std::shared_ptr<AudioClip> WavReader::Read(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string* error)
{
    if (!IsWave(bytes))
    {
        return Fail(error, "not a RIFF/WAVE file");
    }
    std::optional<AudioClip::SampleFormat> format;
    int channels = 0;
    int frequency = 0;
    std::size_t blockAlign = 0;
    // The first chunk follows the 12 bytes of RIFF tag, size and WAVE tag.
    std::size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        std::size_t size = Read32(bytes, at + 4);
        std::size_t body = at + 8;
        // Cannot wrap below zero, because the loop condition guarantees that the 8-byte chunk
        // header fits.
        std::size_t available = bytes.size() - body;
        if (Is(bytes, at, "fmt "))
        {
            if (size < 16 || size > available)
            {
                return Fail(error, "the format chunk is cut short");
            }
            std::uint16_t tag = Read16(bytes, body);
            channels = Read16(bytes, body + 2);
            // A rate too large for int turns negative here and is rejected by the range check
            // below.
            frequency = static_cast<int>(Read32(bytes, body + 4));
            blockAlign = Read16(bytes, body + 12);
            int bits = Read16(bytes, body + 14);
            // The sub-format sits at offset 24 of the body, so it is read only if the chunk has
            // the full 40 bytes of the extensible layout.
            if (tag == kFormatExtensible && size >= 40)
            {
                // The sub-format's first two bytes are the plain format tag.
                tag = Read16(bytes, body + 24);
            }
            format = SampleFormatOf(tag, bits);
            if (!format)
            {
                return Fail(error, "not PCM or 32-bit float samples");
            }
            // Stereo 16-bit must give a block of 2 * 2 = 4 bytes. Passing this check also means
            // blockAlign is at least 1, so the data branch can divide by it.
            if (channels <= 0 || frequency <= 0 || frequency > 1000000 ||
                blockAlign != static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8))
            {
                return Fail(error, "the format chunk is inconsistent");
            }
        }
        else if (Is(bytes, at, "data"))
        {
            if (!format)
            {
                return Fail(error, "the data chunk comes before the format chunk");
            }
            std::size_t usable = size < available ? size : available;
            // Drops a partial last frame: with 10 bytes present and 4-byte blocks, 2 frames or 8
            // bytes are kept.
            std::size_t frames = usable / blockAlign;
            std::vector<std::uint8_t> data(
                bytes.begin() + static_cast<std::ptrdiff_t>(body),
                bytes.begin() + static_cast<std::ptrdiff_t>(body + frames * blockAlign));
            return std::make_shared<AudioClip>(std::move(name), channels, frequency,
                                               static_cast<std::int64_t>(frames), *format, std::move(data));
        }
        // A skipped chunk that runs past the end leaves no place to look for the next header.
        if (size > available)
        {
            break;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
    }
    return Fail(error, format ? "no data chunk" : "no format chunk");
}

}  // namespace Quorvane::Engine
