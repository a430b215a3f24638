/*
 * Opens an EGL context, or adopts the one a host made current, and keeps the targets and textures
 * that drawing shares. The first Get starts it: Initialize first secures a current context, then
 * sets gDevice, then builds the shared objects. SetActiveTarget only records a target;
 * BindActiveTarget is what binds it in GL, with the screen standing in for null. Errors gather in
 * mPassErrors and in GL's own queue until TakeErrors empties both. GL calls act on the calling
 * thread's context, so the device has to be used on the thread where that context is current.
 */
#include "engine/graphics/GraphicsDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>
#include <vector>

#include "engine/graphics/InterfaceRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/RenderTexturePool.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

// Defined here so that the header needs no EGL types.
struct GraphicsDevice::Egl
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

GraphicsDevice* gDevice = nullptr;

bool HasExtension(const char* list, const char* name)
{
    if (list == nullptr)
    {
        return false;
    }
    std::size_t length = std::strlen(name);
    // A match counts only as a whole word. Looking for "EGL_KHR_image" in "EGL_KHR_image_base
    // EGL_KHR_image", the first hit is followed by an underscore and rejected, and the search goes
    // on one character later to find the second.
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        bool startOk = at == list || at[-1] == ' ';
        bool endOk = at[length] == '\0' || at[length] == ' ';
        if (startOk && endOk)
        {
            return true;
        }
    }
    return false;
}

EGLDisplay OpenDisplay()
{
    // Headless runs ask for the surfaceless platform explicitly when the client library offers it;
    // otherwise EGL picks its platform (EGL_PLATFORM in the environment).
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    {
        // Extension functions are not sure to be exported by the library, so the address is asked
        // for at run time. If it is missing or gives no display, the default display below is
        // tried.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr)
        {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY)
            {
                return display;
            }
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

GraphicsDevice* GraphicsDevice::Get()
{
    // Set before the attempt, so a failure is not repeated and later calls simply return null. It
    // also keeps a call to Get from within Initialize from starting a second device.
    static bool attempted = false;
    if (!attempted)
    {
        attempted = true;
        // The device is deliberately kept until the process ends: GL names held by late holders
        // stay valid and nothing has to be torn down in a particular order at exit.
        auto* device = new GraphicsDevice();
        if (device->Initialize())
        {
            gDevice = device;
        }
        else
        {
            // Initialize returns false only before it sets gDevice, so no pointer to the deleted
            // device remains.
            delete device;
        }
    }
    return gDevice;
}

// The pointer alone is not enough: it stays set once the device exists, even on a thread where no
// context is current or after a host has released its own.
bool GraphicsDevice::IsAlive() { return gDevice != nullptr && eglGetCurrentContext() != EGL_NO_CONTEXT; }

std::string GraphicsDevice::TakeErrors()
{
    std::string errors;
    if (!IsAlive())
    {
        return errors;
    }
    // The swap hands over the recorded findings and leaves the record empty in one step.
    errors.swap(gDevice->mPassErrors);
    std::string queued;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        char text[32];
        std::snprintf(text, sizeof text, "%s0x%04x", queued.empty() ? "" : " ", error);
        queued += text;
    }
    if (!queued.empty())
    {
        // One finding and one queued error read "0x0502 in FullScreenPass::Clear; 0x0500".
        errors += (errors.empty() ? "" : "; ") + queued;
    }
    return errors;
}

void GraphicsDevice::RecordPassError(const std::string& finding)
{
    mPassErrors += (mPassErrors.empty() ? "" : "; ") + finding;
}

void GraphicsDevice::Finish()
{
    if (IsAlive())
    {
        glFinish();
    }
}

void GraphicsDevice::ReclaimFreedMemory()
{
    GraphicsDevice* device = Get();
    if (device == nullptr || !IsAlive())
    {
        return;
    }
    // Two flushed empty passes: the driver's work lists that still hold the freed storage are
    // done with and replaced, so it drops them.
    GLint previous = 0;
    GLint viewport[4] = {};
    // The passes below change both the framebuffer binding and the viewport, so both are saved
    // here and put back, and a caller in the middle of drawing can carry on.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int pass = 0; pass < 2; ++pass)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, device->mReclaimTarget->GetFramebuffer());
        glViewport(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
        // Waits for each pass to complete before the next begins, so the two are not gathered into
        // one piece of work.
        glFinish();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Defined here because the unique_ptr members need the full types to delete them, and the header
// only declares those types.
GraphicsDevice::~GraphicsDevice() = default;

bool GraphicsDevice::Initialize()
{
    mEgl = std::make_unique<Egl>();
    if (eglGetCurrentContext() != EGL_NO_CONTEXT)
    {
        // A host (the windowed player) made its own context current: use it as it is.
        mEgl->display = eglGetCurrentDisplay();
        mEgl->context = eglGetCurrentContext();
    }
    else
    {
        mEgl->display = OpenDisplay();
        EGLint major = 0;
        EGLint minor = 0;
        if (mEgl->display == EGL_NO_DISPLAY || eglInitialize(mEgl->display, &major, &minor) != EGL_TRUE)
        {
            Log::Error("[GraphicsDevice] No EGL display could be opened");
            // Nothing has been made current yet, so the failed device can be deleted without
            // further steps.
            return false;
        }
        // eglCreateContext makes a context for the API bound here, so this has to come first.
        eglBindAPI(EGL_OPENGL_ES_API);
        // The surface type of 0 matters: left out, EGL would ask for configs that support windows,
        // and a headless display may have none.
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES3_BIT,
                                           EGL_SURFACE_TYPE,
                                           0,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configCount = 0;
        eglChooseConfig(mEgl->display, configAttributes, &config, 1, &configCount);
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                            EGL_NONE};
        // Without a matching config the context is requested with none at all, which works where
        // EGL supports contexts without a config; elsewhere it fails and is caught below.
        mEgl->context = eglCreateContext(mEgl->display, configCount > 0 ? config : EGL_NO_CONFIG_KHR,
                                         EGL_NO_CONTEXT, contextAttributes);
        // No surface is bound, so there is no window framebuffer to draw into. Drawing goes to
        // framebuffer objects, which is why the screen is a RenderTexture.
        if (mEgl->context == EGL_NO_CONTEXT ||
            eglMakeCurrent(mEgl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, mEgl->context) != EGL_TRUE)
        {
            Log::Error("[GraphicsDevice] No OpenGL ES 3.0 context could be made current");
            eglTerminate(mEgl->display);
            return false;
        }
    }

    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, from which a std::string must not be built.
    mRendererName = renderer != nullptr ? renderer : "";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTextureSize);
    // Pixel rows of RGB pictures are not 4-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // At GL's default alignment of 4, a row of three RGB texels, 9 bytes, would be taken to be 12
    // bytes long and the rows after it would shift.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);

    // Set before the objects below are made, so that code reached from their constructors finds
    // this device through Get and IsAlive.
    gDevice = this;
    // Held as a bare name, not a GLVertexArray, so it is never deleted and lasts as long as the
    // context.
    mFullScreenVertexArray = GLVertexArrayKind::Create();
    mScreen = std::make_shared<RenderTexture>(1280, 720, 0, "Screen");
    mReclaimTarget = std::make_shared<RenderTexture>(1, 1, 0, "Reclaim");
    mReclaimTarget->GetFramebuffer();  // made now: the device's own memory does not grow later
    mTargetPool = std::make_unique<RenderTexturePool>();
    mBlack = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false, "Black");
    mBlack->SetPixel(0, 0, Color::Black());
    mBlack->Apply(false, true);
    mWhite = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false, "White");
    mWhite->SetPixel(0, 0, Color::White());
    mWhite->Apply(false, true);
    return true;
}

void GraphicsDevice::SetScreenSize(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        Log::Warning("[GraphicsDevice] Screen size must be positive");
        return;
    }
    // The same size keeps the present target and its picture.
    if (width != mScreen->GetWidth() || height != mScreen->GetHeight())
    {
        // The old target is let go here, so a reference from an earlier GetScreen must not be used
        // after a change of size.
        mScreen = std::make_shared<RenderTexture>(width, height, 0, "Screen");
    }
}

void GraphicsDevice::PresentScreen(int windowWidth, int windowHeight)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mScreen->GetFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Scales when the sizes differ: a 1280 x 720 screen fills a 1920 x 1080 window, smoothed by
    // the linear filter.
    glBlitFramebuffer(0, 0, mScreen->GetWidth(), mScreen->GetHeight(), 0, 0, windowWidth, windowHeight,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Framebuffer 0 stays bound for reading and drawing, so the next pass has to call
    // BindActiveTarget before it draws.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GraphicsDevice::ReadWindow(Texture2D& into)
{
    if (into.GetFormat() != TextureFormat::RGB24)
    {
        Log::Error("[GraphicsDevice.ReadWindow] The texture must be RGB24");
        return false;
    }
    // Takes the errors already waiting, so that those found after the read belong to the read.
    // They are added to the message if it fails.
    std::string earlier = TakeErrors();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // RGBA is the one read format every framebuffer takes; the alpha is dropped afterwards.
    std::size_t count =
        static_cast<std::size_t>(into.GetWidth()) * static_cast<std::size_t>(into.GetHeight());
    std::vector<std::uint8_t> rgba(count * 4);
    glReadPixels(0, 0, into.GetWidth(), into.GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::span<std::uint8_t> pixels = into.GetRawData();
    for (std::size_t at = 0; at < count && pixels.size() >= count * 3; ++at)
    {
        // Drops every fourth byte: texel 2 moves from bytes 8 to 10 of the RGBA data to bytes 6 to
        // 8 of the texture.
        pixels[at * 3] = rgba[at * 4];
        pixels[at * 3 + 1] = rgba[at * 4 + 1];
        pixels[at * 3 + 2] = rgba[at * 4 + 2];
    }
    std::string errors = TakeErrors();
    if (!errors.empty())
    {
        Log::Error("[GraphicsDevice.ReadWindow] The window could not be read: GL error " + errors +
                   (earlier.empty() ? "" : " (before: " + earlier + ")"));
        return false;
    }
    return true;
}

RenderTexture* GraphicsDevice::GetActiveTarget() const { return mActiveTarget.Get(); }

void GraphicsDevice::SetActiveTarget(RenderTexture* target) { mActiveTarget = Ref<RenderTexture>(target); }

void GraphicsDevice::BindActiveTarget(int& width, int& height)
{
    RenderTexture* target = mActiveTarget.Get();
    if (target == nullptr)
    {
        target = mScreen.get();
    }
    // May create the target's storage and bind textures on the way, so the target has to be bound
    // before a material's textures are.
    glBindFramebuffer(GL_FRAMEBUFFER, target->GetFramebuffer());
    width = target->GetWidth();
    height = target->GetHeight();
    // Resets the viewport to the whole target on each call; a smaller area has to be set
    // afterwards.
    glViewport(0, 0, width, height);
}

SpriteSheet& GraphicsDevice::GetSpriteSheet()
{
    if (mSpriteSheet == nullptr)
    {
        // Never reset or replaced, so the reference returned stays good for the life of the
        // device.
        mSpriteSheet = std::make_unique<SpriteSheet>();
    }
    return *mSpriteSheet;
}

InterfaceRenderer& GraphicsDevice::GetInterfaceRenderer()
{
    if (mInterface == nullptr)
    {
        // Waits for the first request, so a run that draws no interface never builds one.
        mInterface = std::make_unique<InterfaceRenderer>();
    }
    return *mInterface;
}

}  // namespace Quorvane::Engine
