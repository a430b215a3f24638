#pragma once
// What the frame loop calls in its render phase. The graphics layer provides the implementation
// (every enabled camera draws its view); a player without a graphics device has none.

namespace Quorvane::Engine {

class FrameRenderer
{
public:
    virtual ~FrameRenderer() = default;
    virtual void RenderFrame() = 0;
};

}  // namespace Quorvane::Engine
