/*
 * Keeps a picture as CPU bytes, as a GL texture or as both, and moves it between them. SetPixel,
 * Fill, GetRawData and ReadPixels change the CPU copy, which Apply uploads; EnsureCpuCopy reads
 * the picture back when that copy was dropped. Loading sends a JPEG to the GPU in bands and other
 * pictures through a CPU buffer. The mGpu fields describe the storage that exists, and comparing
 * them with the current size and format decides whether it can be reused or read.
 */
#include "engine/graphics/Texture2D.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/graphics/GLErrorCheck.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/GraphicsStats.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/runtime/Contract.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

namespace {

// Used when there is no device or it reports no limit.
constexpr int kFallbackMaxEdge = 16384;

// Channel positions of red, green, blue and alpha in one pixel (-1: absent, reads as opaque).
struct Layout
{
    int r;
    int g;
    int b;
    int a;
};

// Gives byte offsets within a pixel: in ARGB32 alpha is at 0 and red at 1. RGBA32 leaves the
// switch and takes the last return.
Layout LayoutOf(TextureFormat format)
{
    switch (format)
    {
        case TextureFormat::RGB24:
            return {0, 1, 2, -1};
        case TextureFormat::ARGB32:
            return {1, 2, 3, 0};
        case TextureFormat::RGBA32:
            break;
    }
    return {0, 1, 2, 3};
}

void WritePixel(std::uint8_t* pixel, Layout layout, Color color)
{
    pixel[layout.r] = Color::ToByte(color.r);
    pixel[layout.g] = Color::ToByte(color.g);
    pixel[layout.b] = Color::ToByte(color.b);
    if (layout.a >= 0)
    {
        pixel[layout.a] = Color::ToByte(color.a);
    }
}

Color ReadPixel(const std::uint8_t* pixel, Layout layout)
{
    return Color::FromBytes(pixel[layout.r], pixel[layout.g], pixel[layout.b],
                            layout.a >= 0 ? pixel[layout.a] : 255);
}

// Converts one row of RGBA bytes (as the GPU reads back) into the texture's format.
void ConvertRowFromRgba(const std::uint8_t* rgba, std::uint8_t* destination, int count, TextureFormat format)
{
    switch (format)
    {
        case TextureFormat::RGBA32:
            std::memcpy(destination, rgba, static_cast<std::size_t>(count) * 4);
            return;
        case TextureFormat::RGB24:
            for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
            {
                std::memcpy(destination + i * 3, rgba + i * 4, 3);
            }
            return;
        case TextureFormat::ARGB32:
            for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
            {
                // Alpha moves from the end to the front: 10, 20, 30, 255 becomes 255, 10, 20, 30.
                destination[i * 4] = rgba[i * 4 + 3];
                std::memcpy(destination + i * 4 + 1, rgba + i * 4, 3);
            }
            return;
    }
}

int MaxEdge()
{
    GraphicsDevice* device = GraphicsDevice::Get();
    return device != nullptr && device->GetMaxTextureSize() > 0 ? device->GetMaxTextureSize()
                                                                : kFallbackMaxEdge;
}

// Adds up the levels by halving each side, never below 1, until both are 1. A 4 x 2 picture of 4
// bytes a pixel with mipmaps gives 32 + 8 + 4 = 44 bytes.
std::int64_t LevelBytes(int width, int height, int bytesPerPixel, bool withMipmaps)
{
    std::int64_t total = 0;
    for (;;)
    {
        total += static_cast<std::int64_t>(width) * height * bytesPerPixel;
        if (!withMipmaps || (width == 1 && height == 1))
        {
            return total;
        }
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

}  // namespace

// No pixels are allocated here; the CPU copy appears at the first access and the GL texture at the
// first upload.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps, std::string name)
    : Texture(width, height, mipmaps, std::move(name)), mFormat(format)
{
}

Texture2D::~Texture2D() { DropCpuCopy(); }

// Rows follow each other without padding, and the pixel offsets in the other methods rely on that.
std::size_t Texture2D::ByteCount() const
{
    return static_cast<std::size_t>(GetWidth()) * static_cast<std::size_t>(GetHeight()) *
           static_cast<std::size_t>(BytesPerPixel(mFormat));
}

// Takes ownership of the buffer, which must have been made for the current size and format, since
// its bytes are counted from them.
void Texture2D::SetCpuCopy(std::unique_ptr<std::uint8_t[]> pixels)
{
    DropCpuCopy();
    mPixels = std::move(pixels);
    mCpuBytes = mPixels ? static_cast<std::int64_t>(ByteCount()) : 0;
    GraphicsStats::AddCpuBytes(mCpuBytes);
}

void Texture2D::DropCpuCopy()
{
    mPixels.reset();
    // Subtracts the amount that was added, not a fresh ByteCount, so the total stays right if the
    // size has changed meanwhile.
    GraphicsStats::AddCpuBytes(-mCpuBytes);
    mCpuBytes = 0;
}

// Returns the existing copy if there is one. Otherwise it makes one: uninitialised when the caller
// promises to write every byte, else zeroed and then filled from the GPU if an image of this size
// is there. Null means the texture was destroyed.
std::uint8_t* Texture2D::EnsureCpuCopy(bool overwriteAll)
{
    if (IsDestroyed())
    {
        return nullptr;
    }
    if (mPixels == nullptr && overwriteAll)
    {
        // Every byte is about to be written: no need to clear or fetch anything first.
        SetCpuCopy(std::make_unique_for_overwrite<std::uint8_t[]>(ByteCount()));
    }
    if (mPixels == nullptr)
    {
        // These bytes start at zero, so a texture with no GPU image, or one that could not be
        // read, comes out as zeros.
        auto pixels = std::make_unique<std::uint8_t[]>(ByteCount());
        if (mGpuImage && mGpuWidth == GetWidth() && mGpuHeight == GetHeight())
        {
            DownloadFromGpu(pixels.get());
        }
        SetCpuCopy(std::move(pixels));
    }
    return mPixels.get();
}

// OpenGL ES has no call that reads a texture directly, so level 0 is attached to a temporary
// framebuffer and read from there. When the framebuffer is not complete, the destination is left
// as it was.
bool Texture2D::DownloadFromGpu(std::uint8_t* destination)
{
    if (!GraphicsDevice::IsAlive())
    {
        return false;
    }
    GLErrorCheck check("Texture2D::DownloadFromGpu", GetName());
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLFramebuffer framebuffer = GLFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture.Get(), 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
    {
        if (mFormat == TextureFormat::RGB24)
        {
            // Pixels arrive as four bytes while this format stores three, so each row goes through
            // a buffer of its own before it is packed.
            std::vector<std::uint8_t> row(static_cast<std::size_t>(GetWidth()) * 4);
            for (int y = 0; y < GetHeight(); ++y)
            {
                glReadPixels(0, y, GetWidth(), 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
                ConvertRowFromRgba(row.data(), destination + static_cast<std::size_t>(y) * GetWidth() * 3,
                                   GetWidth(), mFormat);
            }
        }
        else
        {
            // ARGB32 is stored byte for byte, so reading the raw channels gives its bytes back.
            glReadPixels(0, 0, GetWidth(), GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, destination);
        }
    }
    // Rendering that was under way goes on into its own target.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return complete;
}

// Changes only the CPU copy; Apply makes it visible on the GPU. Positions outside the picture are
// ignored, whereas GetPixel moves them to the nearest edge.
void Texture2D::SetPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
    {
        return;
    }
    std::uint8_t* pixels = EnsureCpuCopy();
    if (pixels == nullptr)
    {
        return;
    }
    // In an RGB24 picture 10 wide, pixel (3, 2) starts at (2 * 10 + 3) * 3 = 69.
    std::size_t offset = (static_cast<std::size_t>(y) * GetWidth() + x) * BytesPerPixel(mFormat);
    WritePixel(pixels + offset, LayoutOf(mFormat), color);
}

Color Texture2D::GetPixel(int x, int y)
{
    const std::uint8_t* pixels = EnsureCpuCopy();
    if (pixels == nullptr)
    {
        return Color::Clear();
    }
    x = std::clamp(x, 0, GetWidth() - 1);
    y = std::clamp(y, 0, GetHeight() - 1);
    std::size_t offset = (static_cast<std::size_t>(y) * GetWidth() + x) * BytesPerPixel(mFormat);
    return ReadPixel(pixels + offset, LayoutOf(mFormat));
}

Color Texture2D::GetPixelBilinear(float u, float v)
{
    // Pixel centres lie at half positions, hence the 0.5. With a width of 4, u 0.5 gives x 1.5, an
    // even mix of pixels 1 and 2.
    float x = std::clamp(u, 0.0f, 1.0f) * GetWidth() - 0.5f;
    float y = std::clamp(v, 0.0f, 1.0f) * GetHeight() - 0.5f;
    // At u 0 x is -0.5, and floor gives -1 with a fraction of 0.5; a plain cast would give 0 and a
    // negative fraction. GetPixel clamps -1 to the edge, so both samples are pixel 0.
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - x0;
    float fy = y - y0;
    Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return Color::Lerp(bottom, top, fy);
}

void Texture2D::Fill(Color color)
{
    std::uint8_t* pixels = EnsureCpuCopy();
    if (pixels == nullptr)
    {
        return;
    }
    int size = BytesPerPixel(mFormat);
    std::uint8_t pixel[4] = {};
    // The colour is converted once and its bytes are then copied to each pixel. Four bytes hold
    // the largest format.
    WritePixel(pixel, LayoutOf(mFormat), color);
    std::size_t count = static_cast<std::size_t>(GetWidth()) * GetHeight();
    for (std::size_t i = 0; i < count; ++i)
    {
        std::memcpy(pixels + i * size, pixel, static_cast<std::size_t>(size));
    }
}

// The span points into the CPU copy and is valid only until that copy is dropped or replaced, as
// by loading an image, Reinitialize, Destroy or an Apply that gives up readability. It is empty
// for a destroyed texture.
std::span<std::uint8_t> Texture2D::GetRawData()
{
    std::uint8_t* pixels = EnsureCpuCopy();
    return pixels == nullptr ? std::span<std::uint8_t>() : std::span<std::uint8_t>(pixels, ByteCount());
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (IsDestroyed())
    {
        return;
    }
    if (mPixels == nullptr && mGpuImage)
    {
        // Nothing was written since the picture went to the GPU: only the levels may need making.
        RegenerateMipmaps(updateMipmaps);
        return;
    }
    // A texture that was never written gets a zeroed copy here, so there is something to upload.
    EnsureCpuCopy();
    Upload(updateMipmaps);
    if (makeNoLongerReadable)
    {
        // Reading afterwards is still possible: EnsureCpuCopy fetches the picture from the GPU.
        DropCpuCopy();
    }
}

void Texture2D::Upload(bool updateMipmaps)
{
    if (!GraphicsDevice::IsAlive() || mPixels == nullptr)
    {
        return;
    }
    GLErrorCheck check("Texture2D::Apply", GetName());
    if (mTexture.IsEmpty())
    {
        mTexture = GLTexture::Create();
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTexture.Get());
    GLenum layout = mFormat == TextureFormat::RGB24 ? GL_RGB : GL_RGBA;
    // Storage can be overwritten in place only if size and format both match what was last
    // allocated.
    bool sameStorage =
        mGpuImage && mGpuWidth == GetWidth() && mGpuHeight == GetHeight() && mGpuFormat == mFormat;
    if (sameStorage)
    {
        // Reuse the storage: no reallocation of the image or its levels.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GetWidth(), GetHeight(), layout, GL_UNSIGNED_BYTE,
                        mPixels.get());
    }
    else
    {
        GLint internal = mFormat == TextureFormat::RGB24 ? GL_RGB8 : GL_RGBA8;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, GetWidth(), GetHeight(), 0, layout, GL_UNSIGNED_BYTE,
                     mPixels.get());
        WriteImageState();
    }
    bool mipmapsPresent = false;
    // Level 0 has just changed, so smaller levels made earlier no longer match it until they are
    // generated again.
    mLevelsCurrent = false;
    if (HasMipmaps() && updateMipmaps)
    {
        glGenerateMipmap(GL_TEXTURE_2D);
        SetMipmapsPresent(true);
        mipmapsPresent = true;
        mLevelsCurrent = true;
    }
    else if (sameStorage && HasMipmaps())
    {
        // Overwriting level 0 leaves the other levels allocated, so they must stay in the count.
        // The last count tells whether they exist: for 4 x 4 RGBA32 it is 84 bytes with levels and
        // 64 without.
        mipmapsPresent = GetGpuBytes() > LevelBytes(GetWidth(), GetHeight(), BytesPerPixel(mFormat), false);
    }
    SetGpuBytes(LevelBytes(GetWidth(), GetHeight(), BytesPerPixel(mFormat), mipmapsPresent));
    // The texture is still bound, so the settings are written now rather than at the next bind.
    WriteSamplerState();
}

// Expects the new image to be bound. It first marks the levels as missing, so callers generate
// mipmaps after it, not before.
void Texture2D::WriteImageState()
{
    SetMipmapsPresent(false);
    // ARGB32 keeps its bytes as they are; sampling reorders the channels.
    bool argb = mFormat == TextureFormat::ARGB32;
    // ARGB32 bytes are uploaded as if they were RGBA, which puts red in the green channel and
    // alpha in the red one. The plain order is written for other formats too, as the GL texture
    // may carry an earlier setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, argb ? GL_GREEN : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, argb ? GL_BLUE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, argb ? GL_ALPHA : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, argb ? GL_RED : GL_ALPHA);
    mGpuImage = true;
    mGpuWidth = GetWidth();
    mGpuHeight = GetHeight();
    mGpuFormat = mFormat;
}

// Takes over an image already placed in mTexture, with level 0 filled at the current size and
// format. It does the bookkeeping of an upload without sending any pixels.
void Texture2D::AdoptGpuImage(bool updateMipmaps)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTexture.Get());
    WriteImageState();
    mLevelsCurrent = false;
    bool mipmaps = HasMipmaps() && updateMipmaps;
    if (mipmaps)
    {
        glGenerateMipmap(GL_TEXTURE_2D);
        SetMipmapsPresent(true);
        mLevelsCurrent = true;
    }
    SetGpuBytes(LevelBytes(GetWidth(), GetHeight(), BytesPerPixel(mFormat), mipmaps));
    WriteSamplerState();
}

void Texture2D::RegenerateMipmaps(bool updateMipmaps)
{
    // The levels made at the last upload still match: the image has not changed since.
    if (!GraphicsDevice::IsAlive() || !HasMipmaps() || !updateMipmaps || mLevelsCurrent)
    {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTexture.Get());
    glGenerateMipmap(GL_TEXTURE_2D);
    // This also marks the sampler settings dirty, so the mipmapped filter is written at the next
    // bind.
    SetMipmapsPresent(true);
    mLevelsCurrent = true;
    SetGpuBytes(LevelBytes(GetWidth(), GetHeight(), BytesPerPixel(mFormat), true));
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipmaps)
{
    // A texture of no pixels is a caller's fault: the texture keeps what it had.
    QUORVANE_EXPECT_VOID(width > 0 && height > 0);
    if (IsDestroyed())
    {
        return;
    }
    // Both copies of the picture go, and nothing is allocated until the next write or upload. Wrap
    // and filter modes are kept and reach the new GL texture because SetHasMipmaps marks them
    // dirty.
    DropCpuCopy();
    mTexture.Reset();
    mGpuImage = false;
    SetGpuBytes(0);
    SetSize(width, height);
    mFormat = format;
    SetHasMipmaps(mipmaps);
}

namespace {

// Uploads a JPEG band by band into a fresh GPU texture, which replaces the texture's only once
// the whole picture decoded.
class BandUpload : public ImageCodec::RowSink
{
public:
    // `reuse` offers GPU storage of the decoded size already made (empty when there is none).
    using Reuse = std::function<GLTexture(int width, int height)>;
    BandUpload(TextureFormat format, Reuse reuse) : mFormat(format), mReuse(std::move(reuse)) {}

    bool Begin(int width, int height) override
    {
        mWidth = width;
        mHeight = height;
        if (mReuse)
        {
            // Storage is asked for only here, because the decoded size is not known earlier.
            mTexture = mReuse(width, height);
        }
        if (!mTexture.IsEmpty())
        {
            // Its pages are mapped already: the bands overwrite them and nothing is allocated.
            return true;
        }
        mTexture = GLTexture::Create();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mTexture.Get());
        // The null pointer reserves storage without contents; the bands fill it.
        glTexImage2D(GL_TEXTURE_2D, 0, mFormat == TextureFormat::RGB24 ? GL_RGB8 : GL_RGBA8, width, height, 0,
                     Layout(), GL_UNSIGNED_BYTE, nullptr);
        return true;
    }

    void Rows(int firstRow, int count, const std::uint8_t* rows) override
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mTexture.Get());
        // The row number is the vertical offset in the texture, so each band lands in its own
        // strip.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, mWidth, count, Layout(), GL_UNSIGNED_BYTE, rows);
    }

    GLTexture mTexture;
    int mWidth = 0;
    int mHeight = 0;

private:
    GLenum Layout() const { return mFormat == TextureFormat::RGB24 ? GL_RGB : GL_RGBA; }
    TextureFormat mFormat;
    Reuse mReuse;
};

// For a picture 4096 pixels wide in RGBA32, a band of this height is 2 MiB, against 64 MiB for a
// square picture of that width.
constexpr int kBandRows = 128;

}  // namespace

// The smaller limit wins: 2048 set on a device that allows 8192 gives 2048, while an unset limit
// gives 8192.
int Texture2D::GetDecodeLimit() const
{
    return mDecodeLimit > 0 ? std::min(mDecodeLimit, MaxEdge()) : MaxEdge();
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string* error, bool* budget)
{
    return LoadImageInto(bytes, nullptr, error, budget);
}

bool Texture2D::LoadImageReusing(std::span<const std::uint8_t> bytes, Texture2D& previous, std::string* error,
                                 bool* budget)
{
    return LoadImageInto(bytes, &previous, error, budget);
}

// Hands its GL texture to another Texture2D. On any mismatch it returns an empty one and changes
// nothing; otherwise this texture is left without a GPU image.
GLTexture Texture2D::GiveUpGpuImage(int width, int height, TextureFormat format, bool mipmaps)
{
    if (IsDestroyed() || !mGpuImage || mTexture.IsEmpty() || mGpuWidth != width || mGpuHeight != height ||
        mGpuFormat != format || HasMipmaps() != mipmaps)
    {
        return {};
    }
    GLTexture storage = std::move(mTexture);
    mGpuImage = false;
    mLevelsCurrent = false;
    SetMipmapsPresent(false);
    // The receiver counts these bytes in AdoptGpuImage, so they are dropped here to avoid counting
    // them twice.
    SetGpuBytes(0);
    return storage;
}

// Decodes into a separate GL texture or buffer and replaces this texture's picture only after
// success, so a failed load leaves its size and contents alone.
bool Texture2D::LoadImageInto(std::span<const std::uint8_t> bytes, Texture2D* previous, std::string* error,
                              bool* budget)
{
    if (budget != nullptr)
    {
        *budget = false;
    }
    if (IsDestroyed())
    {
        return false;
    }
    if (GraphicsDevice::IsAlive() && ImageCodec::Sniff(bytes) == ImageCodec::Kind::Jpeg)
    {
        // Straight to the GPU, a band at a time: no CPU copy of the whole picture is ever made.
        BandUpload::Reuse reuse;
        // A texture must not reuse its own storage, or the bands would overwrite its picture
        // before the decode is known to succeed.
        if (previous != nullptr && previous != this)
        {
            reuse = [this, previous](int width, int height) {
                return previous->GiveUpGpuImage(width, height, mFormat, HasMipmaps());
            };
        }
        BandUpload upload(mFormat, std::move(reuse));
        if (!ImageCodec::DecodeJpegInBands(bytes, mFormat, GetDecodeLimit(), kBandRows, upload, error,
                                           budget))
        {
            return false;
        }
        // This must come before the new GL texture is moved in, because Reinitialize resets
        // mTexture.
        if (upload.mWidth != GetWidth() || upload.mHeight != GetHeight())
        {
            Reinitialize(upload.mWidth, upload.mHeight);
        }
        // With an unchanged size Reinitialize did not run, and an old CPU copy would be returned
        // by later reads in place of the new picture.
        DropCpuCopy();
        mTexture = std::move(upload.mTexture);
        AdoptGpuImage(true);
        return true;
    }
    std::unique_ptr<std::uint8_t[]> pixels;
    int width = 0;
    int height = 0;
    auto allocate = [&](int w, int h) -> std::uint8_t* {
        width = w;
        height = h;
        pixels = std::make_unique_for_overwrite<std::uint8_t[]>(
            static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
            static_cast<std::size_t>(BytesPerPixel(mFormat)));
        return pixels.get();
    };
    if (!ImageCodec::Decode(bytes, mFormat, GetDecodeLimit(), allocate, error, budget))
    {
        return false;
    }
    if (width != GetWidth() || height != GetHeight())
    {
        Reinitialize(width, height);
    }
    // Set after Reinitialize, which would drop the copy, and counted with the new size.
    SetCpuCopy(std::move(pixels));
    // Without a device the pixels stay on the CPU, ready for a later Apply.
    if (GraphicsDevice::IsAlive())
    {
        Upload(true);
        // The GPU holds the picture now; a reader gets it back from there.
        DropCpuCopy();
    }
    return true;
}

// Copies a rectangle of the active render target into the CPU copy at (destX, destY); Apply must
// follow for the GPU image to change. Fractions in the source rectangle are cut off.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY)
{
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr || IsDestroyed())
    {
        return;
    }
    GLErrorCheck check("Texture2D::ReadPixels", GetName());
    int targetWidth = 0;
    int targetHeight = 0;
    device->BindActiveTarget(targetWidth, targetHeight);
    int x0 = static_cast<int>(source.x);
    int y0 = static_cast<int>(source.y);
    int width = static_cast<int>(source.width);
    int height = static_cast<int>(source.height);
    // Clip against the target and against this texture.
    int left = std::max({0, x0, x0 - destX});
    int bottom = std::max({0, y0, y0 - destY});
    // With a target 100 wide, a texture 64 wide, source x 80, width 40 and destX 10, the limits
    // are 100, 120 and 134. So right is 100, left is 80, and 20 columns go to column 10 onwards.
    int right = std::min({targetWidth, x0 + width, x0 + GetWidth() - destX});
    int top = std::min({targetHeight, y0 + height, y0 + GetHeight() - destY});
    if (right <= left || top <= bottom)
    {
        Log::Warning("[Texture2D.ReadPixels] Rectangle lies outside the render target");
        return;
    }
    // Only when every pixel is replaced may the copy start uninitialised; otherwise the pixels
    // around the rectangle must be fetched first.
    bool wholeTexture = destX == 0 && destY == 0 && left == x0 && bottom == y0 &&
                        right - left == GetWidth() && top - bottom == GetHeight();
    std::uint8_t* pixels = EnsureCpuCopy(wholeTexture);
    if (pixels == nullptr)
    {
        return;
    }
    int count = right - left;
    int bytesPerPixel = BytesPerPixel(mFormat);
    // A full-width run also starts at column 0, so consecutive rows are contiguous in memory and
    // one read fills them.
    if (mFormat == TextureFormat::RGBA32 && count == GetWidth())
    {
        // Whole rows in the GPU's own layout: straight into place, no staging copy.
        std::uint8_t* destination = pixels + static_cast<std::size_t>(bottom - y0 + destY) * GetWidth() * 4;
        glReadPixels(left, bottom, count, top - bottom, GL_RGBA, GL_UNSIGNED_BYTE, destination);
        return;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(count) * static_cast<std::size_t>(top - bottom) *
                                   4);
    glReadPixels(left, bottom, count, top - bottom, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = bottom; y < top; ++y)
    {
        // Undoes the source offset and adds the destination. If destX is -3 and x0 is 5, clipping
        // gives left 8 and the column is 8 - 5 - 3 = 0.
        int row = y - y0 + destY;
        int column = left - x0 + destX;
        std::uint8_t* destination = pixels + (static_cast<std::size_t>(row) * GetWidth() + column) *
                                                 static_cast<std::size_t>(bytesPerPixel);
        ConvertRowFromRgba(rgba.data() + static_cast<std::size_t>(y - bottom) * count * 4, destination, count,
                           mFormat);
    }
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality)
{
    // Fetches the picture from the GPU if needed, and that copy then stays in memory.
    const std::uint8_t* pixels = EnsureCpuCopy();
    return ImageCodec::EncodeJpeg(pixels, GetWidth(), GetHeight(), mFormat, quality);
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG()
{
    const std::uint8_t* pixels = EnsureCpuCopy();
    return ImageCodec::EncodePng(pixels, GetWidth(), GetHeight(), mFormat);
}

void Texture2D::FreeResources()
{
    DropCpuCopy();
    // Cleared with the GL texture that the base frees next, so no method takes the old storage for
    // a usable image.
    mGpuImage = false;
    Texture::FreeResources();
}

}  // namespace Quorvane::Engine
