#pragma once
// The player's window: an SDL window with an OpenGL ES 3 context made through EGL, so the engine's
// graphics device adopts it. Each frame the scene is drawn into the engine's screen, copied to the
// window and shown; frames are paced to the display's refresh rate. Window events become the
// module's input (see WindowInput), F12 writes a screenshot of what the window shows, and resizing
// the window resizes the module's screen, turning it when the long side turns.

#include <SDL.h>

#include <string>

#include "engine/graphics/SceneRenderer.h"
#include "engine/runtime/FrameRenderer.h"
#include "host/player/WindowInput.h"

namespace Quorvane::Host {

class WindowHost : public Engine::FrameRenderer
{
public:
    WindowHost() = default;
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window with its context current; false with the reason in one line (for example
    // when there is no display).
    bool Open(int width, int height, std::string& error);

    // Draws the frame and shows it in the window, then waits out the rest of the display's frame.
    void RenderFrame() override;
    // Takes the window's events and hands the person's input to the next frame.
    void PumpEvents();
    bool IsClosed() const { return mClosed; }

    // Writes what the window shows now to a PNG; logs the result as the screenshot step does.
    bool WriteScreenshot(const std::string& path);

private:
    void Resize(int width, int height);
    void Present();

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    Engine::SceneRenderer mScene;
    WindowInput mInput;
    bool mClosed = false;
    int mScreenshots = 0;
    double mFramePeriod = 1.0 / 60.0;
    Uint64 mNextFrame = 0;
};

}  // namespace Quorvane::Host
