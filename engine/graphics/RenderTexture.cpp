/*
 * Manages a colour texture, an optional depth buffer and the framebuffer joining them, all built
 * late by Create, which GetFramebuffer calls on demand. The framebuffer handle doubles as the
 * "created" flag, so Release drops the three together. Drawing marks the mipmap levels stale, and
 * PrepareForSampling rebuilds them before handing out the texture. The active target is not stored
 * here but in the graphics device.
 */
#include "engine/graphics/RenderTexture.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/graphics/GLErrorCheck.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Texture(width, height, false, std::move(name)), mDepthBits(depthBits)
{
    // What is drawn into a target rarely tiles; clamping keeps its edges clean when sampled.
    SetWrapMode(TextureWrapMode::Clamp);
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::SetGenerateMipmaps(bool generate)
{
    SetHasMipmaps(generate);
    // PrepareForSampling clears this flag even while mipmaps are off, so it is raised here;
    // otherwise turning them on after a sample would build no levels until the next draw.
    mLevelsStale = true;
}

bool RenderTexture::Create()
{
    if (IsDestroyed())
    {
        return false;
    }
    if (IsCreated())
    {
        return true;
    }
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr)
    {
        return false;
    }
    int edge = device->GetMaxTextureSize();
    if (GetWidth() > edge || GetHeight() > edge)
    {
        Log::Error("[RenderTexture.Create] Size " + std::to_string(GetWidth()) + " x " +
                   std::to_string(GetHeight()) + " exceeds the device limit " + std::to_string(edge));
        return false;
    }
    GLErrorCheck check("RenderTexture::Create", GetName());
    // Create may run while another target is bound, so that binding is remembered and put back
    // before either outcome returns.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    mTexture = GLTexture::Create();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTexture.Get());
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // something clears or draws into the target.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GetWidth(), GetHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetMipmapsPresent(false);
    WriteSamplerState();
    mFramebuffer = GLFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture.Get(), 0);
    // Four bytes per pixel, widened to 64 bits before multiplying: 1024 x 1024 gives 4194304, and
    // the depth buffer below adds the same again.
    std::int64_t bytes = static_cast<std::int64_t>(GetWidth()) * GetHeight() * 4;
    if (mDepthBits > 0)
    {
        mDepth = GLRenderbuffer::Create();
        glBindRenderbuffer(GL_RENDERBUFFER, mDepth.Get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, GetWidth(), GetHeight());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth.Get());
        bytes += static_cast<std::int64_t>(GetWidth()) * GetHeight() * 4;
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete)
    {
        Log::Error("[RenderTexture.Create] Framebuffer is incomplete");
        // Without this the framebuffer handle would stay set, and the next Create would report the
        // incomplete target as ready.
        Release();
        return false;
    }
    SetGpuBytes(bytes);
    return true;
}

void RenderTexture::Release()
{
    mFramebuffer.Reset();
    mDepth.Reset();
    mTexture.Reset();
    SetGpuBytes(0);
}

unsigned int RenderTexture::GetFramebuffer() { return Create() ? mFramebuffer.Get() : 0u; }

bool RenderTexture::ReadInto(std::uint8_t* destination)
{
    // A target that was never drawn into is refused rather than created, since it has no image to
    // read.
    if (destination == nullptr || IsDestroyed() || !IsCreated() || !GraphicsDevice::IsAlive())
    {
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer.Get());
    glReadPixels(0, 0, GetWidth(), GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, destination);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

unsigned int RenderTexture::PrepareForSampling()
{
    if (!IsCreated())
    {
        return 0u;
    }
    if (HasMipmaps() && mLevelsStale)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mTexture.Get());
        glGenerateMipmap(GL_TEXTURE_2D);
        SetMipmapsPresent(true);
        std::int64_t bytes = 0;
        // Sums the whole mipmap chain, halving each side but never below 1. For 4 x 2 the levels
        // are 4 x 2, 2 x 1 and 1 x 1, so 32 + 8 + 4 = 44 bytes; a depth buffer has no levels and
        // adds 32.
        for (int w = GetWidth(), h = GetHeight();; w = std::max(1, w / 2), h = std::max(1, h / 2))
        {
            bytes += static_cast<std::int64_t>(w) * h * 4;
            if (w == 1 && h == 1)
            {
                break;
            }
        }
        SetGpuBytes(bytes + (mDepthBits > 0 ? static_cast<std::int64_t>(GetWidth()) * GetHeight() * 4 : 0));
    }
    mLevelsStale = false;
    return mTexture.Get();
}

RenderTexture* RenderTexture::GetActive()
{
    GraphicsDevice* device = GraphicsDevice::Get();
    return device != nullptr ? device->GetActiveTarget() : nullptr;
}

void RenderTexture::SetActive(RenderTexture* target)
{
    if (GraphicsDevice* device = GraphicsDevice::Get())
    {
        device->SetActiveTarget(target);
    }
}

void RenderTexture::FreeResources()
{
    Release();
    Texture::FreeResources();
}

}  // namespace Quorvane::Engine
