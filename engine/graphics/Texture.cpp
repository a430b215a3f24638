/*
 * Holds what textures have in common: size, sampler settings and their share of the graphics
 * statistics. BindForSampling asks the subclass for a GL name, binds it and writes the sampler
 * settings if they changed. Setters only mark those settings dirty, so they may be called with no
 * texture bound.
 */
#include "engine/graphics/Texture.h"

#include <GLES3/gl3.h>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/GraphicsStats.h"

namespace Quorvane::Engine {

Texture::Texture(int width, int height, bool mipmaps, std::string name)
    : Asset(std::move(name)),
      mWidth(width > 0 ? width : 1),
      mHeight(height > 0 ? height : 1),
      mMipmaps(mipmaps)
{
    GraphicsStats::AddTexture(1);
}

Texture::~Texture() { ReleaseCounters(); }

// Runs both on Destroy and in the destructor; mCounted and the zeroed byte count keep the second
// run from subtracting again.
void Texture::ReleaseCounters()
{
    SetGpuBytes(0);
    if (mCounted)
    {
        mCounted = false;
        GraphicsStats::AddTexture(-1);
    }
}

void Texture::FreeResources()
{
    mTexture.Reset();
    ReleaseCounters();
}

void Texture::SetWrapMode(TextureWrapMode mode)
{
    mWrapMode = mode;
    mSamplerDirty = true;
}

void Texture::SetFilterMode(FilterMode mode)
{
    mFilterMode = mode;
    mSamplerDirty = true;
}

bool Texture::BindForSampling(int unit)
{
    if (IsDestroyed())
    {
        return false;
    }
    unsigned int name = PrepareForSampling();
    if (name == 0u)
    {
        return false;
    }
    // The unit is selected after the preparation, because an upload there may make another unit
    // active.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, name);
    // GL keeps these settings with the texture object, so they need writing only after a change.
    if (mSamplerDirty)
    {
        WriteSamplerState();
    }
    return true;
}

// The texture must already be bound on the active unit. Magnification has no mipmapped filters, so
// only the minifying filter depends on the levels.
void Texture::WriteSamplerState()
{
    GLint wrap = mWrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // A mipmapped filter on a texture without its levels would sample black: fall back to one level.
    bool useMipmaps = mMipmaps && mMipmapsPresent;
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    switch (mFilterMode)
    {
        case FilterMode::Point:
            minFilter = useMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magFilter = GL_NEAREST;
            break;
        case FilterMode::Bilinear:
            minFilter = useMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            break;
        case FilterMode::Trilinear:
            minFilter = useMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    mSamplerDirty = false;
}

void Texture::SetMipmapsPresent(bool present)
{
    mMipmapsPresent = present;
    mSamplerDirty = true;
}

void Texture::SetHasMipmaps(bool mipmaps)
{
    mMipmaps = mipmaps;
    mSamplerDirty = true;
}

void Texture::SetGpuBytes(std::int64_t bytes)
{
    // Only the difference is reported: going from 4000 to 1000 bytes adds -3000 to the total.
    GraphicsStats::AddGpuBytes(bytes - mGpuBytes);
    mGpuBytes = bytes;
}

void Texture::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

}  // namespace Quorvane::Engine
