#include "engine/graphics/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>

namespace Quorvane::Engine {

namespace {

struct TurboJpegHandle
{
    tjhandle decoder = nullptr;
    tjhandle encoder = nullptr;
    ~TurboJpegHandle()
    {
        if (decoder != nullptr)
        {
            tjDestroy(decoder);
        }
        if (encoder != nullptr)
        {
            tjDestroy(encoder);
        }
    }
};

// One pair of handles per thread: creating them costs more than a small decode.
TurboJpegHandle& Handles()
{
    thread_local TurboJpegHandle handles;
    return handles;
}

int TurboPixelFormat(TextureFormat format)
{
    switch (format)
    {
        case TextureFormat::RGB24:
            return TJPF_RGB;
        case TextureFormat::ARGB32:
            return TJPF_ARGB;
        case TextureFormat::RGBA32:
            break;
    }
    return TJPF_RGBA;
}

png_uint_32 PngFormat(TextureFormat format)
{
    switch (format)
    {
        case TextureFormat::RGB24:
            return PNG_FORMAT_RGB;
        case TextureFormat::ARGB32:
            return PNG_FORMAT_ARGB;
        case TextureFormat::RGBA32:
            break;
    }
    return PNG_FORMAT_RGBA;
}

void SetError(std::string* error, std::string text)
{
    if (error != nullptr)
    {
        *error = std::move(text);
    }
}

bool SizeAllowed(int width, int height, int maxEdge, std::string* error)
{
    if (width <= 0 || height <= 0 || width > maxEdge || height > maxEdge)
    {
        SetError(error, "picture size " + std::to_string(width) + " x " + std::to_string(height) +
                            " is outside 1 .. " + std::to_string(maxEdge));
        return false;
    }
    return true;
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                const ImageCodec::Allocate& allocate, std::string* error)
{
    TurboJpegHandle& handles = Handles();
    if (handles.decoder == nullptr)
    {
        handles.decoder = tjInitDecompress();
    }
    if (handles.decoder == nullptr || bytes.size() > static_cast<std::size_t>(~0UL))
    {
        SetError(error, "no JPEG decoder");
        return false;
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    auto* source = const_cast<unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    // A handle that saw a broken stream keeps some of its state (tables): start the next picture
    // on a fresh one.
    auto fail = [&]() {
        SetError(error, tjGetErrorStr2(handles.decoder));
        tjDestroy(handles.decoder);
        handles.decoder = nullptr;
        return false;
    };
    if (tjDecompressHeader3(handles.decoder, source, size, &width, &height, &subsampling, &colorspace) != 0)
    {
        return fail();
    }
    if (!SizeAllowed(width, height, maxEdge, error))
    {
        return false;
    }
    std::uint8_t* destination = allocate(width, height);
    if (destination == nullptr)
    {
        SetError(error, "no buffer for the picture");
        return false;
    }
    int pitch = width * BytesPerPixel(format);
    int result = tjDecompress2(handles.decoder, source, size, destination, width, pitch, height,
                               TurboPixelFormat(format), TJFLAG_BOTTOMUP);
    // A warning (for instance data ending early) still leaves a usable picture.
    if (result != 0)
    {
        bool warning = tjGetErrorCode(handles.decoder) == TJERR_WARNING;
        fail();
        return warning;
    }
    return true;
}

bool DecodePng(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
               const ImageCodec::Allocate& allocate, std::string* error)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
    {
        SetError(error, image.message);
        png_image_free(&image);
        return false;
    }
    int width = static_cast<int>(std::min<png_uint_32>(image.width, 0x7fffffff));
    int height = static_cast<int>(std::min<png_uint_32>(image.height, 0x7fffffff));
    if (!SizeAllowed(width, height, maxEdge, error))
    {
        png_image_free(&image);
        return false;
    }
    // Alpha is dropped, never composited, when the texture has no alpha channel: read it and
    // leave it out.
    bool dropAlpha = format == TextureFormat::RGB24 && (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    TextureFormat readFormat = dropAlpha ? TextureFormat::RGBA32 : format;
    image.format = PngFormat(readFormat);
    std::uint8_t* destination = allocate(width, height);
    if (destination == nullptr)
    {
        SetError(error, "no buffer for the picture");
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> rgba;
    std::uint8_t* target = destination;
    if (dropAlpha)
    {
        rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        target = rgba.data();
    }
    // A negative stride writes the top row last: the bottom row comes first in memory.
    auto stride = -static_cast<png_int_32>(width * BytesPerPixel(readFormat));
    if (png_image_finish_read(&image, nullptr, target, stride, nullptr) == 0)
    {
        SetError(error, image.message);
        png_image_free(&image);
        return false;
    }
    if (dropAlpha)
    {
        std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        for (std::size_t i = 0; i < count; ++i)
        {
            std::memcpy(destination + i * 3, rgba.data() + i * 4, 3);
        }
    }
    return true;
}

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// decoding call. Warnings (data ending early) are kept quiet; the picture is used as far as it
// goes.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

J_COLOR_SPACE JpegColorSpace(TextureFormat format)
{
    switch (format)
    {
        case TextureFormat::RGB24:
            return JCS_RGB;
        case TextureFormat::ARGB32:
            return JCS_EXT_ARGB;
        case TextureFormat::RGBA32:
            break;
    }
    return JCS_EXT_RGBA;
}

// Only plain data lives in this frame across setjmp: the band buffer and row pointers come in
// from the caller.
bool DecodeBands(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const std::uint8_t> bytes,
                 TextureFormat format, int maxEdge, int bandRows, ImageCodec::RowSink& sink,
                 std::vector<std::uint8_t>& band, std::vector<JSAMPROW>& rows, std::string* error)
{
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.output_message = OnJpegMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        SetError(error, errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    int width = static_cast<int>(info.image_width);
    int height = static_cast<int>(info.image_height);
    if (!SizeAllowed(width, height, maxEdge, error) || !sink.Begin(width, height))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JpegColorSpace(format);
    jpeg_start_decompress(&info);
    std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel(format));
    band.resize(stride * static_cast<std::size_t>(bandRows));
    rows.resize(static_cast<std::size_t>(bandRows));
    // Scanlines come top down; the band is filled from its end so that it is bottom row first.
    for (int i = 0; i < bandRows; ++i)
    {
        rows[static_cast<std::size_t>(i)] = band.data() + stride * static_cast<std::size_t>(bandRows - 1 - i);
    }
    while (info.output_scanline < info.output_height)
    {
        int top = static_cast<int>(info.output_scanline);
        int count = 0;
        while (count < bandRows && info.output_scanline < info.output_height)
        {
            auto read = static_cast<int>(
                jpeg_read_scanlines(&info, rows.data() + count, static_cast<JDIMENSION>(bandRows - count)));
            if (read <= 0)
            {
                break;
            }
            count += read;
        }
        if (count == 0)
        {
            break;
        }
        sink.Rows(height - top - count, count,
                  band.data() + stride * static_cast<std::size_t>(bandRows - count));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool ImageCodec::DecodeJpegInBands(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                                   int bandRows, RowSink& sink, std::string* error)
{
    if (Sniff(bytes) != Kind::Jpeg)
    {
        SetError(error, bytes.empty() ? "no bytes" : "not a JPEG picture");
        return false;
    }
    jpeg_decompress_struct info;
    JpegErrors errors;
    std::vector<std::uint8_t> band;
    std::vector<JSAMPROW> rows;
    return DecodeBands(info, errors, bytes, format, maxEdge, std::max(1, bandRows), sink, band, rows, error);
}

ImageCodec::Kind ImageCodec::Sniff(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
    {
        return Kind::Jpeg;
    }
    if (bytes.size() >= sizeof png && std::equal(std::begin(png), std::end(png), bytes.begin()))
    {
        return Kind::Png;
    }
    return Kind::Unknown;
}

bool ImageCodec::Decode(std::span<const std::uint8_t> bytes, TextureFormat format, int maxEdge,
                        const Allocate& allocate, std::string* error)
{
    switch (Sniff(bytes))
    {
        case Kind::Jpeg:
            return DecodeJpeg(bytes, format, maxEdge, allocate, error);
        case Kind::Png:
            return DecodePng(bytes, format, maxEdge, allocate, error);
        case Kind::Unknown:
            break;
    }
    SetError(error, bytes.empty() ? "no bytes" : "neither a JPEG nor a PNG picture");
    return false;
}

std::vector<std::uint8_t> ImageCodec::EncodeJpeg(const std::uint8_t* pixels, int width, int height,
                                                 TextureFormat format, int quality)
{
    std::vector<std::uint8_t> result;
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        return result;
    }
    TurboJpegHandle& handles = Handles();
    if (handles.encoder == nullptr)
    {
        handles.encoder = tjInitCompress();
    }
    if (handles.encoder == nullptr)
    {
        return result;
    }
    quality = std::clamp(quality, 1, 100);
    // Full chroma for the high qualities a saved panorama asks for; half for the rest.
    int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    int pitch = width * BytesPerPixel(format);
    if (tjCompress2(handles.encoder, pixels, width, pitch, height, TurboPixelFormat(format), &output,
                    &outputSize, subsampling, quality, TJFLAG_BOTTOMUP) == 0)
    {
        result.assign(output, output + outputSize);
    }
    tjFree(output);
    return result;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const std::uint8_t* pixels, int width, int height,
                                                TextureFormat format)
{
    std::vector<std::uint8_t> result;
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        return result;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PngFormat(format);
    auto stride = -static_cast<png_int_32>(width * BytesPerPixel(format));
    png_alloc_size_t size = 0;
    if (png_image_write_get_memory_size(image, size, 0, pixels, stride, nullptr) == 0)
    {
        return result;
    }
    result.resize(size);
    if (png_image_write_to_memory(&image, result.data(), &size, 0, pixels, stride, nullptr) == 0)
    {
        result.clear();
        return result;
    }
    result.resize(size);
    return result;
}

}  // namespace Quorvane::Engine
