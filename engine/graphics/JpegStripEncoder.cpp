/*
 * Cuts a picture at MCU-row boundaries, compresses each strip as a complete JPEG in its own memory
 * buffer, and splices the results into one file. Write plans the strips, runs EncodeStrip on
 * worker threads and on the calling thread, and joins the workers before it reads their results.
 * FindScan then tells each strip's headers from its coded data. The first strip's headers serve
 * the whole file, so the strips must share width, tables and sampling.
 */
#include "engine/graphics/JpegStripEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>

#include "engine/graphics/JpegErrorTrap.h"

#include <jpeglib.h>

namespace Quorvane::Engine {

namespace {

constexpr int kMaxStrips = 4;
// Below this a picture encodes in a few milliseconds: threads would cost more than they save.
constexpr std::int64_t kMinPixels = std::int64_t{2048} * 1024;
constexpr int kMinStripMcuRows = 8;

// Full chroma for the high qualities a saved panorama asks for; half for the rest (as the
// codec's one-thread encoder does).
bool FullChroma(int quality) { return quality >= 90; }

// Must agree with the sampling factors in EncodeStrip: full chroma gives MCUs of 8 rows, halved
// chroma 16. A strip cut elsewhere would get padding rows in the middle of the picture.
int McuHeight(int quality) { return FullChroma(quality) ? 8 : 16; }

J_COLOR_SPACE InputSpace(TextureFormat format)
{
    switch (format)
    {
        case TextureFormat::RGB24:
            return JCS_EXT_RGB;
        case TextureFormat::ARGB32:
            return JCS_EXT_ARGB;
        case TextureFormat::RGBA32:
            break;
    }
    return JCS_EXT_RGBA;
}

// libjpeg's output into a vector that grows as needed and keeps its size between pictures; `used`
// is how much of it the last picture filled.
struct VectorDestination
{
    // Has to stay the first member: libjpeg passes the callbacks only info, and they cast
    // info->dest to the whole struct.
    jpeg_destination_mgr manager;
    std::vector<std::uint8_t>* bytes;
    std::size_t used;

    static void Init(j_compress_ptr info)
    {
        auto* self = reinterpret_cast<VectorDestination*>(info->dest);
        // Grow doubles the size, so an empty vector could never get bigger without this minimum.
        if (self->bytes->size() < 65536)
        {
            self->bytes->resize(65536);
        }
        self->manager.next_output_byte = self->bytes->data();
        self->manager.free_in_buffer = self->bytes->size();
    }
    static boolean Grow(j_compress_ptr info)
    {
        auto* self = reinterpret_cast<VectorDestination*>(info->dest);
        // Called when the buffer is full, whatever free_in_buffer says.
        std::size_t full = self->bytes->size();
        // The resize may move the storage, so the write position is worked out again: 65536 bytes
        // become 131072, and writing resumes at offset 65536.
        self->bytes->resize(full * 2);
        self->manager.next_output_byte = self->bytes->data() + full;
        self->manager.free_in_buffer = self->bytes->size() - full;
        return TRUE;
    }
    static void Term(j_compress_ptr info)
    {
        auto* self = reinterpret_cast<VectorDestination*>(info->dest);
        self->used = self->bytes->size() - self->manager.free_in_buffer;
    }
};

// info.dest points at the destination inside the same Strip, so a Strip must not move once its
// encoding has begun.
struct Strip
{
    int top = 0;  // first row, counted from the picture's top
    int rows = 0;
    std::vector<JSAMPROW> rowPointers;
    VectorDestination destination;
    jpeg_compress_struct info;
    JpegErrorTrap trap;
    bool ok = false;
};

// Only plain data lives in this frame across setjmp.
void EncodeStrip(Strip& strip, int width, TextureFormat format, int quality)
{
    strip.trap.Install(strip.info);
    if (setjmp(strip.trap.jump) != 0)
    {
        jpeg_destroy_compress(&strip.info);
        strip.ok = false;
        return;
    }
    jpeg_create_compress(&strip.info);
    strip.destination.manager.init_destination = VectorDestination::Init;
    strip.destination.manager.empty_output_buffer = VectorDestination::Grow;
    strip.destination.manager.term_destination = VectorDestination::Term;
    strip.info.dest = &strip.destination.manager;
    strip.info.image_width = static_cast<JDIMENSION>(width);
    strip.info.image_height = static_cast<JDIMENSION>(strip.rows);
    strip.info.input_components = BytesPerPixel(format);
    strip.info.in_color_space = InputSpace(format);
    // Reads in_color_space, so that is set first, and resets quality, sampling and restarts, so
    // those come after. It also leaves the standard Huffman tables in place, which lets the first
    // strip's headers decode every strip.
    jpeg_set_defaults(&strip.info);
    jpeg_set_quality(&strip.info, quality, TRUE);
    // The accurate transform where the fast one would show, as the one-thread encoder chooses.
    strip.info.dct_method = quality >= 96 ? JDCT_ISLOW : JDCT_FASTEST;
    jpeg_set_colorspace(&strip.info, JCS_YCbCr);
    const int sampling = FullChroma(quality) ? 1 : 2;
    strip.info.comp_info[0].h_samp_factor = sampling;
    strip.info.comp_info[0].v_samp_factor = sampling;
    for (int c = 1; c < 3; ++c)
    {
        strip.info.comp_info[c].h_samp_factor = 1;
        strip.info.comp_info[c].v_samp_factor = 1;
    }
    // jpeg_start_compress turns this into an interval in MCUs: a width of 4096 with 16-pixel MCUs
    // gives 256, the same in each strip.
    strip.info.restart_in_rows = 1;
    jpeg_start_compress(&strip.info, TRUE);
    while (strip.info.next_scanline < strip.info.image_height)
    {
        jpeg_write_scanlines(&strip.info, strip.rowPointers.data() + strip.info.next_scanline,
                             strip.info.image_height - strip.info.next_scanline);
    }
    jpeg_finish_compress(&strip.info);
    jpeg_destroy_compress(&strip.info);
    strip.ok = true;
}

int BigEndian16(const std::uint8_t* at) { return (at[0] << 8) | at[1]; }

// Where a strip's coded data begins (just after its scan header) and the offset of its frame
// header's height; false for anything but the encoder's own layout.
bool FindScan(const std::vector<std::uint8_t>& bytes, std::size_t size, std::size_t& scanStart,
              std::size_t& heightAt)
{
    if (size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8 || bytes[size - 2] != 0xff ||
        bytes[size - 1] != 0xd9)
    {
        return false;
    }
    std::size_t at = 2;
    heightAt = 0;
    while (at + 4 <= size && bytes[at] == 0xff)
    {
        const std::uint8_t marker = bytes[at + 1];
        // A segment's length counts its own two bytes but not the marker's two, hence the 2 added
        // below.
        const auto length = static_cast<std::size_t>(BigEndian16(&bytes[at + 2]));
        if (marker == 0xc0)
        {
            // Past the marker (2 bytes), the length (2) and the sample precision (1).
            heightAt = at + 5;
        }
        at += 2 + length;
        if (marker == 0xda)
        {
            scanStart = at;
            // The bound leaves room for the two-byte end marker, so the length Write computes
            // cannot go below zero.
            return heightAt != 0 && at <= size - 2;
        }
    }
    return false;
}

}  // namespace

// A 4096 x 2048 picture on 8 cores has byRows 16 and gets 4 strips. A core count of 0, meaning
// unknown, ends as 1.
int JpegStripEncoder::StripsFor(int width, int height)
{
    if (std::int64_t{width} * height < kMinPixels)
    {
        return 1;
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int byRows = height / (16 * kMinStripMcuRows);
    return std::clamp(std::min({cores, kMaxStrips, byRows}), 1, kMaxStrips);
}

bool JpegStripEncoder::Write(const std::uint8_t* pixels, int width, int height, TextureFormat format,
                             int quality, int strips, std::FILE* file)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || file == nullptr || width > 65535 || height > 65535)
    {
        return false;
    }
    quality = std::clamp(quality, 1, 100);
    const int mcuHeight = McuHeight(quality);
    const int mcuRows = (height + mcuHeight - 1) / mcuHeight;
    strips = std::clamp(strips, 1, std::max(1, mcuRows));
    mCoded.resize(std::max(mCoded.size(), static_cast<std::size_t>(strips)));
    const std::size_t pitch =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel(format));
    std::vector<Strip> parts(static_cast<std::size_t>(strips));
    for (int k = 0; k < strips; ++k)
    {
        Strip& strip = parts[static_cast<std::size_t>(k)];
        // Dividing before multiplying by mcuHeight keeps each cut on an MCU boundary. Height 1000
        // with 16-row MCUs has 63 MCU rows; 4 strips start at 0, 240, 496 and 752, and only the
        // last may end in a partial MCU row.
        strip.top = mcuRows * k / strips * mcuHeight;
        const int end = k + 1 == strips ? height : mcuRows * (k + 1) / strips * mcuHeight;
        strip.rows = end - strip.top;
        strip.rowPointers.resize(static_cast<std::size_t>(strip.rows));
        for (int row = 0; row < strip.rows; ++row)
        {
            // The pixels are bottom row first; the encoder takes the top row first.
            const auto fromBottom = static_cast<std::size_t>(height - 1 - (strip.top + row));
            strip.rowPointers[static_cast<std::size_t>(row)] =
                const_cast<std::uint8_t*>(pixels + fromBottom * pitch);
        }
        strip.destination.bytes = &mCoded[static_cast<std::size_t>(k)];
        strip.destination.used = 0;
    }
    std::vector<std::thread> workers;
    try
    {
        for (int k = 1; k < strips; ++k)
        {
            // Strip k goes to worker k - 1, so the number of workers tells which strips are left:
            // if only one starts, strips 2 and up run below.
            workers.emplace_back(EncodeStrip, std::ref(parts[static_cast<std::size_t>(k)]), width, format,
                                 quality);
        }
    }
    catch (const std::system_error&)
    {
        // The strips without a thread are encoded here.
    }
    EncodeStrip(parts[0], width, format, quality);
    for (std::size_t k = workers.size() + 1; k < parts.size(); ++k)
    {
        EncodeStrip(parts[k], width, format, quality);
    }
    // The workers write into `parts`, so it may be neither read nor destroyed before they end.
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    std::size_t headerEnd = 0;
    std::size_t heightAt = 0;
    std::vector<std::size_t> scanStarts(parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k)
    {
        std::size_t ignored = 0;
        // All strips are checked before the first write, so a failed encode puts nothing in the
        // file.
        if (!parts[k].ok || !FindScan(mCoded[k], parts[k].destination.used, scanStarts[k], ignored))
        {
            return false;
        }
        if (k == 0)
        {
            headerEnd = scanStarts[0];
            heightAt = ignored;
        }
    }
    // The first strip's headers, with the whole picture's height.
    std::vector<std::uint8_t>& first = mCoded[0];
    // The first strip's header holds only that strip's height, such as 240. The full height goes
    // in high byte first: 1000 becomes 0x03 0xe8.
    first[heightAt] = static_cast<std::uint8_t>(height >> 8);
    first[heightAt + 1] = static_cast<std::uint8_t>(height & 0xff);
    bool written = std::fwrite(first.data(), 1, headerEnd, file) == headerEnd;
    // Runs on across the strips, because marker numbers must cycle from 0 to 7 without a break
    // through the whole scan.
    int restart = 0;
    for (std::size_t k = 0; k < parts.size() && written; ++k)
    {
        std::uint8_t* data = mCoded[k].data() + scanStarts[k];
        const std::size_t length = parts[k].destination.used - 2 - scanStarts[k];
        // Stuffed data never has 0xff before a restart marker's code: these are the markers.
        for (std::size_t i = 0; i + 1 < length; ++i)
        {
            if (data[i] == 0xff && data[i + 1] >= 0xd0 && data[i + 1] <= 0xd7)
            {
                data[i + 1] = static_cast<std::uint8_t>(0xd0 + restart++ % 8);
                ++i;
            }
        }
        written = std::fwrite(data, 1, length, file) == length;
        if (k + 1 < parts.size() && written)
        {
            // A strip has no marker after its last MCU row, so the join supplies it. After a first
            // strip of 15 MCU rows, with 14 markers, this one is 0xd6, and the next strip's first
            // marker changes from 0xd0 to 0xd7.
            const std::uint8_t marker[2] = {0xff, static_cast<std::uint8_t>(0xd0 + restart++ % 8)};
            written = std::fwrite(marker, 1, 2, file) == 2;
        }
    }
    const std::uint8_t end[2] = {0xff, 0xd9};
    return written && std::fwrite(end, 1, 2, file) == 2;
}

// Frees the coded data, which otherwise stays at its largest size so far.
void JpegStripEncoder::Release() { mCoded = {}; }

}  // namespace Quorvane::Engine
