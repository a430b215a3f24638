#pragma once
// A 2D texture with an optional CPU copy of its pixels (bottom row first, in the format's byte
// order). Pixels written on the CPU reach the GPU through Apply. Decoding a picture uploads it
// at once and drops the CPU copy, which is read back from the GPU only if somebody asks for
// pixels later, so a shown picture costs its GPU memory and nothing more.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace Quorvane::Engine {

class Texture2D : public Texture
{
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = true,
              std::string name = {});
    ~Texture2D() override;

    TextureFormat GetFormat() const { return mFormat; }

    // Pixel access on the CPU copy (made, or read back from the GPU, on first use). Coordinates
    // outside the texture are clamped for reading and ignored for writing.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y);
    // Bilinear sample at texture coordinates (0, 0) lower left to (1, 1) upper right, clamped.
    Color GetPixelBilinear(float u, float v);
    void Fill(Color color);
    // The CPU copy: width * height * bytes per pixel, bottom row first.
    std::span<std::uint8_t> GetRawData();
    bool HasCpuCopy() const { return mPixels != nullptr; }

    // Uploads the CPU copy; regenerates the mipmap levels when asked and the texture has them.
    // With makeNoLongerReadable the CPU copy is dropped after the upload.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // Changes the size (and format); pixels become transparent black and the GPU image goes.
    void Reinitialize(int width, int height, TextureFormat format, bool mipmaps);
    void Reinitialize(int width, int height) { Reinitialize(width, height, mFormat, HasMipmaps()); }

    // Decodes a JPEG or PNG picture; the texture takes the picture's size and keeps its format.
    // A picture larger than the decode limit is decoded reduced to fit it (see ImageCodec).
    // On failure the texture is left as it was and false is returned; `budget` tells a refusal by
    // the decoder's budgets from bytes that are no picture.
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr, bool* budget = nullptr);
    // LoadImage for a picture replacing `previous` (whose holders drop it in the same frame):
    // when both are decoded at the same size and format, `previous` hands its GPU storage over
    // as the decoding starts and samples nothing afterwards, so no new storage is made. Nothing
    // is taken when the bytes do not decode as far as their size.
    bool LoadImageReusing(std::span<const std::uint8_t> bytes, Texture2D& previous,
                          std::string* error = nullptr, bool* budget = nullptr);
    // The largest edge LoadImage gives the texture: the device's texture limit (0, the
    // default) or a smaller edge for a picture shown small.
    void SetDecodeLimit(int maxEdge) { mDecodeLimit = maxEdge; }
    int GetDecodeLimit() const;

    // Copies a rectangle of the current render target (pixels, origin lower left) into the CPU
    // copy at (destX, destY). Not uploaded: call Apply to show the result.
    void ReadPixels(const Rect& source, int destX, int destY);

    std::vector<std::uint8_t> EncodeToJPG(int quality = 75);
    std::vector<std::uint8_t> EncodeToPNG();

protected:
    void FreeResources() override;
    unsigned int PrepareForSampling() override { return mGpuImage ? mTexture.Get() : 0u; }

private:
    std::size_t ByteCount() const;
    std::uint8_t* EnsureCpuCopy(bool overwriteAll = false);
    void SetCpuCopy(std::unique_ptr<std::uint8_t[]> pixels);
    void DropCpuCopy();
    void Upload(bool updateMipmaps);
    void RegenerateMipmaps(bool updateMipmaps);
    // Records that the bound GL texture holds the image at the texture's size and format.
    void WriteImageState();
    // Takes mTexture, just filled outside Upload, as the GPU image.
    void AdoptGpuImage(bool updateMipmaps);
    bool DownloadFromGpu(std::uint8_t* destination);
    bool LoadImageInto(std::span<const std::uint8_t> bytes, Texture2D* previous, std::string* error,
                       bool* budget);
    // Hands the GPU storage over when it holds an image of exactly this kind; empty otherwise.
    GLTexture GiveUpGpuImage(int width, int height, TextureFormat format, bool mipmaps);

    TextureFormat mFormat;
    std::unique_ptr<std::uint8_t[]> mPixels;
    std::int64_t mCpuBytes = 0;
    int mDecodeLimit = 0;
    bool mGpuImage = false;
    bool mLevelsCurrent = false;  // the GPU's mipmap levels were made from its current image
    int mGpuWidth = 0;
    int mGpuHeight = 0;
    TextureFormat mGpuFormat = TextureFormat::RGBA32;
};

}  // namespace Quorvane::Engine
