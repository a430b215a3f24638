#pragma once
// Base of the textures a material can sample: 2D textures and render textures. A texture is an
// asset held by std::shared_ptr; Destroy frees its pixels and GPU memory at once and marks it
// destroyed for every holder (materials then sample their fallback).

#include <cstdint>
#include <string>

#include "engine/graphics/GLObject.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/scene/Asset.h"

namespace Quorvane::Engine {

class Texture : public Asset
{
public:
    ~Texture() override;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool HasMipmaps() const { return mMipmaps; }

    TextureWrapMode GetWrapMode() const { return mWrapMode; }
    void SetWrapMode(TextureWrapMode mode);
    FilterMode GetFilterMode() const { return mFilterMode; }
    void SetFilterMode(FilterMode mode);

    // Binds the texture's GPU image to a texture unit for sampling; false (nothing bound) when the
    // texture has no GPU image or was destroyed.
    bool BindForSampling(int unit);

    std::int64_t GetGpuBytes() const { return mGpuBytes; }

protected:
    Texture(int width, int height, bool mipmaps, std::string name);

    // Destroy frees the CPU and GPU memory at once; the object stays, reading as destroyed.
    void FreeResources() override;

    // Prepares the GPU texture (a subclass uploads or renders into it); returns 0 when it has none.
    virtual unsigned int PrepareForSampling() = 0;
    // Writes the wrap and filter state onto the texture bound to GL_TEXTURE_2D.
    void WriteSamplerState();
    void SetGpuBytes(std::int64_t bytes);
    void SetSize(int width, int height);
    // Whether the GPU image has all its mipmap levels (filters may use them).
    void SetMipmapsPresent(bool present);
    void SetHasMipmaps(bool mipmaps);

    GLTexture mTexture;

private:
    void ReleaseCounters();

    int mWidth = 0;
    int mHeight = 0;
    bool mMipmaps = false;
    bool mMipmapsPresent = false;
    bool mCounted = true;
    bool mSamplerDirty = true;
    TextureWrapMode mWrapMode = TextureWrapMode::Repeat;
    FilterMode mFilterMode = FilterMode::Bilinear;
    std::int64_t mGpuBytes = 0;
};

}  // namespace Quorvane::Engine
