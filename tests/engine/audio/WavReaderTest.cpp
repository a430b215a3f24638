/*
 * Builds small WAVE files in memory, byte by byte, and feeds them to the reader. Well-formed files
 * must come back with their exact format and length, an overstated data size must be cut to what
 * is present, and unreadable input must give null with an error text. Some refusal cases cut the
 * output of Wave at computed offsets, so they depend on its chunk order and sizes.
 */
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Quorvane::Engine {
namespace {

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    // Lowest byte first, as RIFF numbers are stored: 16 becomes 10 00 00 00 in hex.
    for (int i = 0; i < 4; ++i)
    {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutTag(std::vector<std::uint8_t>& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

// A WAVE file; `claimedData` overrides the data chunk's stated size.
std::vector<std::uint8_t> Wave(int channels, int rate, int bits, int frames, std::uint16_t tag = 1,
                               std::uint32_t claimedData = 0)
{
    std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * bits / 8);
    std::vector<std::uint8_t> bytes;
    PutTag(bytes, "RIFF");
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "LIST");  // an unknown chunk before the format is skipped
    // The odd size of 3 calls for a padding byte, so four bytes follow; a reader that skips just 3
    // would look for the next chunk one byte early.
    Put32(bytes, 3);
    bytes.insert(bytes.end(), {'a', 'b', 'c', 0});
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, tag);
    Put16(bytes, static_cast<std::uint16_t>(channels));
    Put32(bytes, static_cast<std::uint32_t>(rate));
    Put32(bytes, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(bytes, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(bytes, static_cast<std::uint16_t>(bits));
    PutTag(bytes, "data");
    Put32(bytes, claimedData != 0 ? claimedData : dataBytes);
    bytes.resize(bytes.size() + dataBytes, 0);
    return bytes;
}

TEST(WavReaderTest, ReadsLengthRateAndChannels)
{
    struct Case
    {
        int channels;
        int rate;
        int bits;
        int frames;
        std::uint16_t tag;
        AudioClip::SampleFormat format;
    };
    // Tag 1 is integer PCM and tag 3 floating point. The third row has 4800 frames of 2 channels
    // at 3 bytes, so 28800 bytes of data and 0.1 s.
    const Case cases[] = {
        {1, 8000, 16, 2000, 1, AudioClip::SampleFormat::Integer16},
        {2, 44100, 16, 44100, 1, AudioClip::SampleFormat::Integer16},
        {2, 48000, 24, 4800, 1, AudioClip::SampleFormat::Integer24},
        {1, 22050, 8, 11025, 1, AudioClip::SampleFormat::Integer8},
        {1, 16000, 32, 1600, 3, AudioClip::SampleFormat::Float32},
    };
    for (const Case& c : cases)
    {
        std::string error;
        auto clip = WavReader::Read(Wave(c.channels, c.rate, c.bits, c.frames, c.tag), "tone", &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->GetChannels(), c.channels);
        EXPECT_EQ(clip->GetFrequency(), c.rate);
        EXPECT_EQ(clip->GetSamples(), c.frames);
        EXPECT_FLOAT_EQ(clip->GetLength(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
        EXPECT_EQ(clip->GetFormat(), c.format);
        EXPECT_EQ(clip->GetData().size(), static_cast<std::size_t>(c.frames * c.channels * c.bits / 8));
        EXPECT_EQ(clip->GetName(), "tone");
    }
}

TEST(WavReaderTest, ADataChunkThatClaimsTooMuchKeepsTheWholeFramesPresent)
{
    // The frames take 4 bytes each, so 400 bytes are really there and the claim of almost 4 GB has
    // to shrink to 100 frames.
    auto clip = WavReader::Read(Wave(2, 8000, 16, 100, 1, 0xFFFFFFFFu), "stream");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetSamples(), 100);
}

TEST(WavReaderTest, RefusesWhatItCanNotRead)
{
    std::vector<std::uint8_t> adpcm = Wave(1, 8000, 16, 10, 2);
    std::vector<std::uint8_t> noData = Wave(1, 8000, 16, 10);
    // Cuts the 20 sample bytes (10 frames of 2) and the 8-byte data header, leaving a file that
    // ends after its format chunk.
    noData.resize(noData.size() - 20 - 8);
    std::vector<std::uint8_t> cutFormat = Wave(1, 8000, 16, 0);
    // Keeps the 12-byte RIFF header, the 12-byte LIST chunk and the 8-byte format header, but just
    // 10 of the 16 format bytes.
    cutFormat.resize(12 + 12 + 8 + 10);
    std::vector<std::uint8_t> mp4 = {'f', 't', 'y', 'p', 'm', 'p', '4', '2'};
    for (const auto* bytes : {&adpcm, &noData, &cutFormat, &mp4})
    {
        std::string error;
        EXPECT_EQ(WavReader::Read(*bytes, "x", &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace Quorvane::Engine
