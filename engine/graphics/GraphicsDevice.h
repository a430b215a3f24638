#pragma once
// The process's one OpenGL ES 3.0 device. It is created on first use (headless over EGL's
// surfaceless platform, or on a context the host made current) and lives until the process ends.
// It owns the screen target (drawn when no render texture is current), the current-target
// record, the full-screen vertex array and the fallback textures for unset texture properties.

#include <memory>
#include <string>

#include "engine/runtime/Contract.h"
#include "engine/scene/Ref.h"

namespace Quorvane::Engine {

class RenderTexture;
class RenderTexturePool;
class Texture2D;
class InterfaceRenderer;
class SpriteSheet;

class GraphicsDevice
{
public:
    // The device, created on the first call; null when no GLES 3 context can be had (logged once).
    static GraphicsDevice* Get();
    // True while a device exists and its context is current on this thread.
    static bool IsAlive();
    // The GL errors since the last call, empty text when there was none: those the pass checks
    // found (each named after its pass, see GLErrorCheck), then what is still queued, unnamed;
    // entries are separated by "; ".
    static std::string TakeErrors();
    // Waits until the device has done everything asked of it (for measurements).
    static void Finish();
    // Lets the driver give back the memory of textures and targets destroyed since the last
    // frame now, instead of when the next frames reuse the work lists that drew them (a software
    // rasteriser keeps them until then: a picture freed on leaving a preview was given back only
    // at the next preview's first clear). Waits for the device.
    static void ReclaimFreedMemory();

    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    const std::string& GetRendererName() const { return mRendererName; }
    int GetMaxTextureSize() const { return mMaxTextureSize; }

    // The screen: what cameras without a target draw into (an off-screen buffer when headless).
    RenderTexture& GetScreen() { return *mScreen; }
    void SetScreenSize(int width, int height);
    // A windowed host: copies the screen into the window's own framebuffer (of that size), and
    // reads that framebuffer back into an RGB24 texture of the window's size.
    void PresentScreen(int windowWidth, int windowHeight);
    bool ReadWindow(Texture2D& into);

    // The render texture drawn into now; null means the screen.
    RenderTexture* GetActiveTarget() const;
    void SetActiveTarget(RenderTexture* target);
    // Binds the current target's framebuffer and viewport; returns its size.
    void BindActiveTarget(int& width, int& height);

    // An empty vertex array for the full-screen triangle (positions come from the vertex id).
    unsigned int GetFullScreenVertexArray() const { return mFullScreenVertexArray; }
    // Whether each pass looks at the GL error queue (GLErrorCheck), and what the checks found.
    bool ChecksPasses() const { return mPassChecks; }
    void SetPassChecks(bool enabled) { mPassChecks = enabled; }
    void RecordPassError(const std::string& finding);

    // 1 x 1 textures sampled in place of a missing texture.
    Texture2D& GetBlackTexture() { return *mBlack; }
    Texture2D& GetWhiteTexture() { return *mWhite; }
    // The interface renderer of this device, made on first use.
    InterfaceRenderer& GetInterfaceRenderer();
    // The shared pages of small sprites, made on first use.
    SpriteSheet& GetSpriteSheet();
    // Render targets kept between passes of the same size.
    RenderTexturePool& GetTargetPool() { return *mTargetPool; }

private:
    struct Egl;

    GraphicsDevice() = default;
    ~GraphicsDevice();
    bool Initialize();

    std::unique_ptr<Egl> mEgl;
    std::unique_ptr<InterfaceRenderer> mInterface;
    std::unique_ptr<SpriteSheet> mSpriteSheet;
    std::string mRendererName;
    int mMaxTextureSize = 0;
    unsigned int mFullScreenVertexArray = 0;
    std::shared_ptr<RenderTexture> mScreen;
    // A one-pixel target for the empty passes of ReclaimFreedMemory.
    std::shared_ptr<RenderTexture> mReclaimTarget;
    std::shared_ptr<Texture2D> mBlack;
    std::shared_ptr<Texture2D> mWhite;
    std::unique_ptr<RenderTexturePool> mTargetPool;
    Ref<RenderTexture> mActiveTarget;
    bool mPassChecks = Contract::kAborts;
    std::string mPassErrors;
};

}  // namespace Quorvane::Engine
