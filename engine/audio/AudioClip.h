#pragma once
// A piece of sound: interleaved PCM samples with their channel count and sample rate. An asset
// held by std::shared_ptr; Destroy frees the samples at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace Quorvane::Engine {

class AudioClip : public Asset
{
public:
    enum class SampleFormat
    {
        Integer8,   // unsigned, 128 is silence
        Integer16,  // signed, little-endian
        Integer24,
        Integer32,
        Float32,
    };

    // `frames` samples per channel; `data` holds frames * channels samples of the format.
    AudioClip(std::string name, int channels, int frequency, std::int64_t frames, SampleFormat format,
              std::vector<std::uint8_t> data);

    int GetChannels() const { return mChannels; }
    // Samples per second of each channel.
    int GetFrequency() const { return mFrequency; }
    // Samples per channel.
    std::int64_t GetSamples() const { return mFrames; }
    // Seconds of sound.
    float GetLength() const;
    SampleFormat GetFormat() const { return mFormat; }
    const std::vector<std::uint8_t>& GetData() const { return mData; }

protected:
    void FreeResources() override;

private:
    int mChannels;
    int mFrequency;
    std::int64_t mFrames;
    SampleFormat mFormat;
    std::vector<std::uint8_t> mData;
};

}  // namespace Quorvane::Engine
