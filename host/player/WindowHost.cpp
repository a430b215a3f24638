#include "host/player/WindowHost.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"

namespace Quorvane::Host {

WindowHost::~WindowHost()
{
    // The engine's device keeps using this context until the process ends, so only the window's
    // events stop here; the context and window go with the process.
    if (mWindow != nullptr)
    {
        SDL_HideWindow(mWindow);
    }
}

bool WindowHost::Open(int width, int height, std::string& error)
{
    // The engine's device adopts a context made current through EGL, so SDL must make it so.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Without a display SDL would try its console and off-screen drivers, which give a person
    // nothing to look at (and print their own complaints).
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("SDL_VIDEODRIVER") == nullptr)
    {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    mWindow = SDL_CreateWindow("Quorvane tour", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    mContext = mWindow != nullptr ? SDL_GL_CreateContext(mWindow) : nullptr;
    if (mContext == nullptr || SDL_GL_MakeCurrent(mWindow, mContext) != 0)
    {
        error = std::string("no OpenGL ES 3 window could be opened (") + SDL_GetError() + ")";
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(mWindow), &mode) == 0 && mode.refresh_rate > 0)
    {
        mFramePeriod = 1.0 / mode.refresh_rate;
    }
    // The screen is the player's: its size is set once the player runs, and follows resizes.
    return true;
}

void WindowHost::RenderFrame()
{
    // Keeps the window answering its system while a script plays; the events wait in the queue.
    SDL_PumpEvents();
    mScene.RenderFrame();
    Present();
    // Swapping waits for the display where it can; otherwise the rest of the frame is slept.
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    auto period = static_cast<Uint64>(mFramePeriod * static_cast<double>(frequency));
    if (mNextFrame > now)
    {
        SDL_Delay(static_cast<Uint32>((mNextFrame - now) * 1000 / frequency));
    }
    mNextFrame = std::max(now, mNextFrame) + period;
}

void WindowHost::Present()
{
    Engine::GraphicsDevice* device = Engine::GraphicsDevice::Get();
    if (device == nullptr || mWindow == nullptr)
    {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    device->PresentScreen(width, height);
    SDL_GL_SwapWindow(mWindow);
}

void WindowHost::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        if (event.type == SDL_QUIT)
        {
            mClosed = true;
        }
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        {
            Resize(event.window.data1, event.window.data2);
        }
        else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0)
        {
            WriteScreenshot("quorvane-window-" + std::to_string(++mScreenshots) + ".png");
        }
        else
        {
            mInput.Handle(event, Engine::Screen::GetHeight());
        }
    }
    Engine::Input::Feed(mInput.NextFrame());
}

void WindowHost::Resize(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        return;
    }
    bool wasPortrait = Engine::Screen::GetHeight() > Engine::Screen::GetWidth();
    bool portrait = height > width;
    Engine::Screen::SetSize(width, height);
    if (portrait != wasPortrait)
    {
        Engine::Screen::SetDeviceOrientation(portrait ? Engine::ScreenOrientation::Portrait
                                                      : Engine::ScreenOrientation::LandscapeLeft);
    }
}

bool WindowHost::WriteScreenshot(const std::string& path)
{
    Engine::GraphicsDevice* device = Engine::GraphicsDevice::Get();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    Engine::Texture2D pixels(width, height, Engine::TextureFormat::RGB24, false);
    std::vector<std::uint8_t> png;
    // What a swap leaves in the back buffer is undefined: draw the frame again and read it
    // before it is shown.
    mScene.RenderFrame();
    if (device != nullptr)
    {
        device->PresentScreen(width, height);
    }
    if (device != nullptr && device->ReadWindow(pixels))
    {
        png = pixels.EncodeToPNG();
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !file)
    {
        Engine::Log::Error("[Player.Screenshot] Can not write " + path);
        return false;
    }
    Engine::Log::Info("[Player.Screenshot] Wrote " + path);
    return true;
}

}  // namespace Quorvane::Host
