/*
 * Empties the GL error queue at both ends of a scope and turns what it finds into one log line and
 * one record on the device. Whether to look is decided once, in the constructor, so SetEnabled has
 * no effect on a check already under way.
 */
#include "engine/graphics/GLErrorCheck.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/runtime/Contract.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

// IsEnabled is asked first: it calls GraphicsDevice::Get, which creates the device on first use,
// before IsAlive looks for one.
GLErrorCheck::GLErrorCheck(std::string_view pass, std::string_view detail)
    : mPass(pass), mDetail(detail), mEnabled(IsEnabled() && GraphicsDevice::IsAlive())
{
    if (mEnabled)
    {
        Drain("before");
    }
}

GLErrorCheck::~GLErrorCheck()
{
    if (mEnabled)
    {
        Drain("in");
    }
}

bool GLErrorCheck::IsEnabled()
{
    GraphicsDevice* device = GraphicsDevice::Get();
    return device != nullptr && device->ChecksPasses();
}

void GLErrorCheck::SetEnabled(bool enabled)
{
    if (GraphicsDevice* device = GraphicsDevice::Get())
    {
        device->SetPassChecks(enabled);
    }
}

void GLErrorCheck::Drain(std::string_view when) const
{
    std::string codes;
    // GL can hold several error flags and glGetError returns and clears one at a time.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        char text[16];
        std::snprintf(text, sizeof text, "%s0x%04x", codes.empty() ? "" : " ", error);
        codes += text;
    }
    if (codes.empty())
    {
        return;
    }
    // Two errors in a plain copy give "0x0500 0x0502 in FullScreenPass::Draw (Copy)".
    std::string finding = codes + " " + std::string(when) + " " + std::string(mPass);
    if (!mDetail.empty())
    {
        finding += " (" + std::string(mDetail) + ")";
    }
    Log::Error("[GraphicsDevice] GL error " + finding);
    GraphicsDevice::Get()->RecordPassError(finding);
}

}  // namespace Quorvane::Engine
