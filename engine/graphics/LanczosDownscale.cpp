#include "engine/graphics/LanczosDownscale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace Quorvane::Engine {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kLobes = 3.0;
constexpr int kMaxThreads = 16;
// Taps are summed this many at a time, which the compiler turns into vector instructions.
constexpr int kLanes = 8;

double Lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-4)
    {
        return 1.0;
    }
    if (x >= kLobes)
    {
        return 0.0;
    }
    const double p = kPi * x;
    return kLobes * std::sin(p) * std::sin(p / kLobes) / (p * p);
}

// The taps of every output position along one axis: the source indices (wrapped or clamped) and
// their weights, normalised, as the pass computes them for the fragment at that position.
struct Taps
{
    int perOutput = 0;       // a multiple of kLanes; the weights past an output's own taps are 0
    int pad = 0;             // how far before 0 and past the end the taps reach
    std::vector<int> first;  // the first tap of each output, before wrapping or clamping
    std::vector<int> index;
    std::vector<float> weight;
};

Taps MakeTaps(int count, int output, bool wrap)
{
    const double scale = std::max(static_cast<double>(count) / std::max(output, 1), 1.0);
    const double radius = kLobes * scale;
    Taps taps;
    taps.perOutput = (static_cast<int>(std::ceil(2.0 * radius)) + 2 + kLanes - 1) / kLanes * kLanes;
    taps.pad = taps.perOutput + 1;
    taps.first.assign(static_cast<std::size_t>(output), 0);
    taps.index.assign(static_cast<std::size_t>(output) * taps.perOutput, 0);
    taps.weight.assign(static_cast<std::size_t>(output) * taps.perOutput, 0.0f);
    for (int o = 0; o < output; ++o)
    {
        const double centre = (o + 0.5) * scale;
        const int first = static_cast<int>(std::floor(centre - radius));
        const int last = static_cast<int>(std::ceil(centre + radius));
        double sum = 0.0;
        std::vector<double> weights;
        for (int i = first; i <= last; ++i)
        {
            weights.push_back(Lanczos((i + 0.5 - centre) / scale));
            sum += weights.back();
        }
        const std::size_t base = static_cast<std::size_t>(o) * taps.perOutput;
        taps.first[static_cast<std::size_t>(o)] = first;
        for (int k = 0; k <= last - first && k < taps.perOutput; ++k)
        {
            const int i = first + k;
            taps.index[base + k] = wrap ? ((i % count) + count) % count : std::clamp(i, 0, count - 1);
            taps.weight[base + k] = static_cast<float>(weights[static_cast<std::size_t>(k)] / sum);
        }
    }
    return taps;
}

// A sum of weighted bytes back to a byte, rounded as a unorm target stores it.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

// The across pass of three-byte pixels: each row is spread into one padded plane of floats a
// channel (wrapped or clamped at its ends), so that every output is a run of contiguous taps.
void AcrossRgb(const std::uint8_t* source, int width, std::size_t sourceStride, std::uint8_t* target,
               std::size_t stride, int targetWidth, const Taps& across, bool wrap, int first, int end)
{
    const int span = width + 2 * across.pad;
    std::vector<float> planes(static_cast<std::size_t>(span) * 3);
    float* plane[3] = {planes.data(), planes.data() + span,
                       planes.data() + 2 * static_cast<std::size_t>(span)};
    for (int y = first; y < end; ++y)
    {
        const std::uint8_t* row = source + sourceStride * static_cast<std::size_t>(y);
        // The row itself, then its ends past either side, wrapped or clamped.
        for (int x = 0; x < width; ++x)
        {
            for (int c = 0; c < 3; ++c)
            {
                plane[c][across.pad + x] = row[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)];
            }
        }
        for (int i = 0; i < across.pad; ++i)
        {
            const int before = -across.pad + i;
            const int after = width + i;
            const int from = wrap ? ((before % width) + width) % width : 0;
            const int to = wrap ? after % width : width - 1;
            for (int c = 0; c < 3; ++c)
            {
                plane[c][i] = plane[c][across.pad + from];
                plane[c][across.pad + after] = plane[c][across.pad + to];
            }
        }
        std::uint8_t* out = target + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < targetWidth; ++x)
        {
            const float* weight = across.weight.data() + static_cast<std::size_t>(x) * across.perOutput;
            const std::size_t start =
                static_cast<std::size_t>(across.first[static_cast<std::size_t>(x)] + across.pad);
            for (int c = 0; c < 3; ++c)
            {
                const float* taps = plane[c] + start;
                float lanes[kLanes] = {};
                for (int k = 0; k < across.perOutput; k += kLanes)
                {
                    for (int j = 0; j < kLanes; ++j)
                    {
                        lanes[j] += weight[k + j] * taps[k + j];
                    }
                }
                float sum = 0.0f;
                for (float lane : lanes)
                {
                    sum += lane;
                }
                out[c] = ToByte(sum);
            }
            out += 3;
        }
    }
}

// Runs `rows(first, end)` over [0, count) in slices on a few threads, this one included.
void InSlices(int count, const std::function<void(int, int)>& rows)
{
    const int threads = std::clamp(
        std::min(static_cast<int>(std::thread::hardware_concurrency()), kMaxThreads), 1, std::max(1, count));
    std::vector<std::thread> workers;
    int done = 1;
    try
    {
        for (; done < threads; ++done)
        {
            workers.emplace_back(rows, count * done / threads, count * (done + 1) / threads);
        }
    }
    catch (const std::system_error&)
    {
        // The slices without a thread are filtered here.
    }
    rows(0, count / threads);
    for (int k = done; k < threads; ++k)
    {
        rows(count * k / threads, count * (k + 1) / threads);
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }
}

}  // namespace

void LanczosDownscale::Run(const std::uint8_t* source, int width, int height, std::uint8_t* target,
                           int targetWidth, int targetHeight, bool wrapAcross, bool wrapUp)
{
    if (source == nullptr || target == nullptr || width <= 0 || height <= 0 || targetWidth <= 0 ||
        targetHeight <= 0 || targetWidth > width || targetHeight > height)
    {
        return;
    }
    const auto across = MakeTaps(width, targetWidth, wrapAcross);
    const auto up = MakeTaps(height, targetHeight, wrapUp);
    const std::size_t sourceStride = static_cast<std::size_t>(width) * 3;
    const std::size_t stride = static_cast<std::size_t>(targetWidth) * 3;
    // Written by the threads that fill it, so its fresh pages are mapped in parallel.
    auto narrow = std::make_unique_for_overwrite<std::uint8_t[]>(stride * static_cast<std::size_t>(height));
    InSlices(height, [&](int first, int end) {
        AcrossRgb(source, width, sourceStride, narrow.get(), stride, targetWidth, across, wrapAcross, first,
                  end);
    });
    InSlices(targetHeight, [&](int first, int end) {
        std::vector<float> sums(stride);
        for (int y = first; y < end; ++y)
        {
            std::fill(sums.begin(), sums.end(), 0.0f);
            const std::size_t base = static_cast<std::size_t>(y) * up.perOutput;
            for (int k = 0; k < up.perOutput; ++k)
            {
                const float w = up.weight[base + k];
                if (w == 0.0f)
                {
                    continue;
                }
                const std::uint8_t* row =
                    narrow.get() + stride * static_cast<std::size_t>(up.index[base + k]);
                for (std::size_t i = 0; i < stride; ++i)
                {
                    sums[i] += w * row[i];
                }
            }
            std::uint8_t* out = target + stride * static_cast<std::size_t>(y);
            for (std::size_t i = 0; i < stride; ++i)
            {
                out[i] = ToByte(sums[i]);
            }
        }
    });
}

}  // namespace Quorvane::Engine
