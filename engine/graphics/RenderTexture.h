#pragma once
// A texture that passes and cameras draw into, living only on the GPU (read it back with
// Texture2D::ReadPixels). The GPU storage is made on first use and freed by Release or Destroy.
// The current render target (none: the screen) is a device-wide setting reached from here.

#include <cstdint>
#include <string>

#include "engine/graphics/Texture.h"

namespace Quorvane::Engine {

class RenderTexture : public Texture
{
public:
    // depthBits 0 makes no depth buffer; any other value a 24-bit one. Wrapping starts clamped.
    RenderTexture(int width, int height, int depthBits = 0, std::string name = {});
    ~RenderTexture() override;

    int GetDepthBits() const { return mDepthBits; }

    // With mipmaps on, the levels are regenerated before the texture is next sampled after a draw.
    void SetGenerateMipmaps(bool generate);

    // Allocates the GPU storage if it is missing; false when no device or the framebuffer fails.
    bool Create();
    bool IsCreated() const { return !mFramebuffer.IsEmpty(); }
    // Frees the GPU storage; the texture can be drawn into again (and is then made anew).
    void Release();

    // The framebuffer to draw into (made on demand); 0 when it cannot be made.
    unsigned int GetFramebuffer();
    // Reads the whole image as RGBA bytes, bottom row first, into `destination` (width * height
    // * 4 bytes, the caller's own memory, so a repeated read-back reuses it); false when the
    // texture has no image.
    bool ReadInto(std::uint8_t* destination);
    // Tells the texture its image changed (after a draw into it).
    void MarkRendered() { mLevelsStale = true; }

    // The current render target; null means the screen.
    static RenderTexture* GetActive();
    static void SetActive(RenderTexture* target);

protected:
    void FreeResources() override;
    unsigned int PrepareForSampling() override;

private:
    int mDepthBits = 0;
    bool mLevelsStale = false;
    GLFramebuffer mFramebuffer;
    GLRenderbuffer mDepth;
};

}  // namespace Quorvane::Engine
