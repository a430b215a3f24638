#include "engine/graphics/JpegStripDecoder.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/graphics/JpegErrorTrap.h"
#include "engine/graphics/TextureFormat.h"

#include <jpeglib.h>

namespace Quorvane::Engine {

namespace {

constexpr int kMaxStrips = 4;
// Below this a picture decodes in a few milliseconds: threads would cost more than they save.
constexpr std::int64_t kMinPixels = std::int64_t{2048} * 1024;
constexpr int kMinStripRows = 128;
// About this share of a decode reads the compressed data (measured on camera pictures of high
// quality); each strip is shorter than the one before it by that share.
constexpr double kReadShare = 0.45;
// Bands a strip may have decoded and not yet handed over: one in the sink, one being filled.
constexpr int kBandsPerStrip = 2;
// Strips hold their bands at once: short ones keep that memory small (2 MiB for four strips of
// a 4096 wide picture); the sink's cost per band is small next to a band's decoding.
constexpr int kMaxBandRows = 16;

struct Band
{
    int strip;
    int slot;
    int top;
    int count;
};

struct Strip
{
    int first = 0;
    int end = 0;
    // Row pointers into the sink's whole picture, for the band being read straight there.
    JSAMPROW direct[kMaxBandRows] = {};
    std::vector<std::uint8_t> buffers[kBandsPerStrip];
    std::vector<JSAMPROW> rows[kBandsPerStrip];
    bool slotFree[kBandsPerStrip] = {true, true};
    // The strip's own decoder and trap: libjpeg writes them between setjmp and longjmp, so they
    // live here and not in the worker's frame.
    jpeg_decompress_struct info;
    JpegErrorTrap trap;
};

// What the workers and the calling thread share; every member behind the one lock.
class Job
{
public:
    Job(std::span<const std::uint8_t> bytes, const jpeg_decompress_struct& started, int strips, int bandRows)
        : mBytes(bytes),
          mScale(started.scale_num),
          mColorSpace(started.out_color_space),
          mBandRows(bandRows),
          mStrips(static_cast<std::size_t>(strips))
    {
    }

    std::span<const std::uint8_t> Bytes() const { return mBytes; }
    unsigned int Scale() const { return mScale; }
    J_COLOR_SPACE ColorSpace() const { return mColorSpace; }
    int BandRows() const { return mBandRows; }
    std::vector<Strip>& Strips() { return mStrips; }

    // The sink's whole picture once it has begun and holds one (bottom row first), else null.
    void SetWhole(std::uint8_t* whole, std::size_t stride, int height)
    {
        {
            std::lock_guard lock(mMutex);
            mWhole = whole;
            mStride = stride;
            mHeight = height;
        }
        mChanged.notify_all();
    }
    // Points `rows` at `count` rows from `top` (counted from the picture's top) in the whole
    // picture; false while there is none.
    bool PointIntoWhole(int top, int count, JSAMPROW* rows)
    {
        std::lock_guard lock(mMutex);
        if (mWhole == nullptr)
        {
            return false;
        }
        for (int i = 0; i < count; ++i)
        {
            rows[i] = mWhole + mStride * static_cast<std::size_t>(mHeight - 1 - (top + i));
        }
        return true;
    }

    // A free band of `strip`, waiting while both are handed over; -1 once the job stops, -2
    // once the rows can go straight into the sink's whole picture.
    int TakeSlot(int strip)
    {
        std::unique_lock lock(mMutex);
        Strip& own = mStrips[static_cast<std::size_t>(strip)];
        for (;;)
        {
            if (mStopped)
            {
                return -1;
            }
            if (mWhole != nullptr)
            {
                return -2;
            }
            for (int slot = 0; slot < kBandsPerStrip; ++slot)
            {
                if (own.slotFree[slot])
                {
                    own.slotFree[slot] = false;
                    return slot;
                }
            }
            mChanged.wait(lock);
        }
    }

    void Post(Band band)
    {
        {
            std::lock_guard lock(mMutex);
            mReady.push_back(band);
        }
        mChanged.notify_all();
    }

    void Fail(const char* message, bool budget)
    {
        {
            std::lock_guard lock(mMutex);
            if (!mFailed)
            {
                mFailed = true;
                mError = message;
                mBudget = budget;
            }
            mStopped = true;
        }
        mChanged.notify_all();
    }

    bool Stopped()
    {
        std::lock_guard lock(mMutex);
        return mStopped;
    }

    void Stop()
    {
        {
            std::lock_guard lock(mMutex);
            mStopped = true;
        }
        mChanged.notify_all();
    }

    void Finished()
    {
        {
            std::lock_guard lock(mMutex);
            ++mFinished;
        }
        mChanged.notify_all();
    }

    // The next decoded band, waiting for one; false once every worker ended and none is left.
    bool NextBand(int workers, Band& band)
    {
        std::unique_lock lock(mMutex);
        mChanged.wait(lock, [&] { return !mReady.empty() || mFinished == workers; });
        if (mReady.empty())
        {
            return false;
        }
        band = mReady.front();
        mReady.pop_front();
        return true;
    }

    void Release(const Band& band)
    {
        {
            std::lock_guard lock(mMutex);
            mStrips[static_cast<std::size_t>(band.strip)].slotFree[band.slot] = true;
        }
        mChanged.notify_all();
    }

    bool Failed(std::string& error, bool& budget)
    {
        std::lock_guard lock(mMutex);
        error = mError;
        budget = mBudget;
        return mFailed;
    }

private:
    std::span<const std::uint8_t> mBytes;
    unsigned int mScale;
    J_COLOR_SPACE mColorSpace;
    int mBandRows;
    std::vector<Strip> mStrips;

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Band> mReady;
    std::uint8_t* mWhole = nullptr;
    std::size_t mStride = 0;
    int mHeight = 0;
    int mFinished = 0;
    bool mStopped = false;
    bool mFailed = false;
    bool mBudget = false;
    std::string mError;
};

// Reads the strip's rows band by band; only plain data lives in this frame across setjmp.
void DecodeStrip(Job& job, int index)
{
    Strip& strip = job.Strips()[static_cast<std::size_t>(index)];
    if (strip.first >= strip.end)
    {
        return;
    }
    strip.trap.Install(strip.info);
    if (setjmp(strip.trap.jump) != 0)
    {
        jpeg_destroy_decompress(&strip.info);
        job.Fail(strip.trap.message, strip.trap.budget);
        return;
    }
    jpeg_create_decompress(&strip.info);
    strip.trap.Arm(strip.info);
    std::span<const std::uint8_t> bytes = job.Bytes();
    jpeg_mem_src(&strip.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&strip.info, TRUE);
    strip.info.scale_num = job.Scale();
    strip.info.scale_denom = 8;
    strip.info.out_color_space = job.ColorSpace();
    jpeg_start_decompress(&strip.info);
    if (strip.first > 0)
    {
        // Reads the compressed data of the rows above without making their pixels.
        jpeg_skip_scanlines(&strip.info, static_cast<JDIMENSION>(strip.first));
    }
    const auto end = static_cast<JDIMENSION>(strip.end);
    while (strip.info.output_scanline < end)
    {
        const int top = static_cast<int>(strip.info.output_scanline);
        const int wanted = std::min(job.BandRows(), strip.end - top);
        if (job.PointIntoWhole(top, wanted, strip.direct))
        {
            // The sink holds the whole picture: these rows go straight to their place.
            if (job.Stopped() ||
                jpeg_read_scanlines(&strip.info, strip.direct, static_cast<JDIMENSION>(wanted)) == 0)
            {
                break;
            }
            continue;
        }
        const int slot = job.TakeSlot(index);
        if (slot == -2)
        {
            continue;
        }
        if (slot < 0)
        {
            break;
        }
        int count = 0;
        while (count < wanted)
        {
            auto read = static_cast<int>(jpeg_read_scanlines(&strip.info, strip.rows[slot].data() + count,
                                                             static_cast<JDIMENSION>(wanted - count)));
            if (read <= 0)
            {
                break;
            }
            count += read;
        }
        if (count == 0)
        {
            job.Release({index, slot, top, 0});
            break;
        }
        job.Post({index, slot, top, count});
    }
    // Stopped early on purpose: the rest of the data is not read.
    jpeg_destroy_decompress(&strip.info);
}

void RunStrip(Job& job, int index)
{
    DecodeStrip(job, index);
    job.Finished();
}

// Strip boundaries: strip k has about (1 - kReadShare)^k times the rows of the first, each
// boundary on a row group of the decoder, so that no strip starts inside one.
std::vector<int> Boundaries(int height, int strips, int rowsPerGroup)
{
    double total = 0.0;
    for (int k = 0; k < strips; ++k)
    {
        total += std::pow(1.0 - kReadShare, k);
    }
    std::vector<int> bounds{0};
    double share = 0.0;
    for (int k = 0; k + 1 < strips; ++k)
    {
        share += std::pow(1.0 - kReadShare, k) / total;
        int row = static_cast<int>(share * height) / rowsPerGroup * rowsPerGroup;
        bounds.push_back(std::clamp(row, bounds.back(), height));
    }
    bounds.push_back(height);
    return bounds;
}

int RowsPerGroup(const jpeg_decompress_struct& info)
{
#if JPEG_LIB_VERSION >= 70
    return std::max(1, info.max_v_samp_factor * info.min_DCT_v_scaled_size);
#else
    return std::max(1, info.max_v_samp_factor * info.min_DCT_scaled_size);
#endif
}

}  // namespace

int JpegStripDecoder::StripsFor(const jpeg_decompress_struct& started)
{
    auto& info = const_cast<jpeg_decompress_struct&>(started);
    const std::int64_t pixels = std::int64_t{started.output_width} * started.output_height;
    // A picture of several scans is read whole before its first row: every strip would read all of it.
    if (pixels < kMinPixels || started.buffered_image || jpeg_has_multiple_scans(&info) ||
        started.quantize_colors)
    {
        return 1;
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int byRows = static_cast<int>(started.output_height) / kMinStripRows;
    return std::clamp(std::min({cores, kMaxStrips, byRows}), 1, kMaxStrips);
}

JpegStripDecoder::Outcome JpegStripDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                   const jpeg_decompress_struct& started, int strips,
                                                   int bandRows, ImageCodec::RowSink& sink,
                                                   std::string* error, bool* budget)
{
    const int width = static_cast<int>(started.output_width);
    const int height = static_cast<int>(started.output_height);
    const auto stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(started.output_components);
    bandRows = std::clamp(bandRows, 1, kMaxBandRows);
    Job job(bytes, started, strips, bandRows);
    std::vector<int> bounds = Boundaries(height, strips, RowsPerGroup(started));
    for (int k = 0; k < strips; ++k)
    {
        Strip& strip = job.Strips()[static_cast<std::size_t>(k)];
        strip.first = bounds[static_cast<std::size_t>(k)];
        strip.end = bounds[static_cast<std::size_t>(k) + 1];
        for (int slot = 0; slot < kBandsPerStrip; ++slot)
        {
            strip.buffers[slot].resize(stride * static_cast<std::size_t>(bandRows));
            strip.rows[slot].resize(static_cast<std::size_t>(bandRows));
            // Scanlines come top down; a band fills from its end so that it is bottom row first.
            for (int i = 0; i < bandRows; ++i)
            {
                strip.rows[slot][static_cast<std::size_t>(i)] =
                    strip.buffers[slot].data() + stride * static_cast<std::size_t>(bandRows - 1 - i);
            }
        }
    }
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(strips));
    try
    {
        for (int k = 0; k < strips; ++k)
        {
            workers.emplace_back(RunStrip, std::ref(job), k);
        }
    }
    catch (const std::system_error&)
    {
        job.Stop();
        for (std::thread& worker : workers)
        {
            worker.join();
        }
        return Outcome::NotStarted;
    }
    // Begun only now, so that a slow start (a fresh GPU texture) overlaps with the strips'
    // reading of the data above them.
    if (!sink.Begin(width, height))
    {
        job.Stop();
        for (std::thread& worker : workers)
        {
            worker.join();
        }
        return Outcome::Failed;
    }
    job.SetWhole(sink.Whole(), stride, height);
    Band band{};
    while (job.NextBand(strips, band))
    {
        const Strip& strip = job.Strips()[static_cast<std::size_t>(band.strip)];
        sink.Rows(height - band.top - band.count, band.count,
                  strip.buffers[band.slot].data() + stride * static_cast<std::size_t>(bandRows - band.count));
        job.Release(band);
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    std::string reason;
    bool outOfBudget = false;
    if (job.Failed(reason, outOfBudget))
    {
        if (error != nullptr)
        {
            *error = reason;
        }
        if (budget != nullptr && outOfBudget)
        {
            *budget = true;
        }
        return Outcome::Failed;
    }
    return Outcome::Done;
}

}  // namespace Quorvane::Engine
