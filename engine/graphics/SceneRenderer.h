#pragma once
// The frame loop's render phase: sizes the screen to the engine's screen, clears it, and has
// every enabled camera of the running scene draw, in order of depth (equal depths in scene order),
// then draws the screen-space interface over them.

#include "engine/runtime/FrameRenderer.h"

namespace Quorvane::Engine {

class SceneRenderer : public FrameRenderer
{
public:
    void RenderFrame() override;
    // Frames drawn so far.
    long long GetFramesRendered() const { return mFrames; }

private:
    long long mFrames = 0;
};

}  // namespace Quorvane::Engine
