/*
 * Stores the sample bytes with their format and derives the length from frames and rate.
 */
#include "engine/audio/AudioClip.h"

namespace Quorvane::Engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::int64_t frames, SampleFormat format,
                     std::vector<std::uint8_t> data)
    : Asset(std::move(name)),
      mChannels(channels),
      mFrequency(frequency),
      mFrames(frames),
      mFormat(format),
      mData(std::move(data))
{
}

float AudioClip::GetLength() const
{
    return mFrequency > 0 ? static_cast<float>(static_cast<double>(mFrames) / mFrequency) : 0.0f;
}

void AudioClip::FreeResources()
{
    // Clearing alone keeps the capacity, so the shrink asks for the memory back. Zero frames make
    // GetLength return 0.
    mData.clear();
    mData.shrink_to_fit();
    mFrames = 0;
}

}  // namespace Quorvane::Engine
