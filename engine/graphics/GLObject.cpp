/*
 * Supplies the create and delete calls that GLObject makes through its Kind parameter. Creating
 * needs a current context, while deleting asks GraphicsDevice::IsAlive first and does nothing
 * without one.
 */
#include "engine/graphics/GLObject.h"

#include <GLES3/gl3.h>

#include "engine/graphics/GraphicsDevice.h"

namespace Quorvane::Engine {

// Names outliving the device (a holder released during process exit) are simply dropped: the
// context that owned them is gone with it.

unsigned int GLTextureKind::Create()
{
    GLuint name = 0;
    // This only reserves a name; the texture itself comes into being when the name is first bound.
    glGenTextures(1, &name);
    return name;
}

void GLTextureKind::Delete(unsigned int name)
{
    // IsAlive also tests for a context current on this thread, without which a GL call has no
    // defined effect.
    if (GraphicsDevice::IsAlive())
    {
        glDeleteTextures(1, &name);
    }
}

unsigned int GLBufferKind::Create()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    return name;
}

void GLBufferKind::Delete(unsigned int name)
{
    if (GraphicsDevice::IsAlive())
    {
        glDeleteBuffers(1, &name);
    }
}

unsigned int GLFramebufferKind::Create()
{
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return name;
}

void GLFramebufferKind::Delete(unsigned int name)
{
    if (GraphicsDevice::IsAlive())
    {
        // Deleting the bound framebuffer makes GL fall back to framebuffer 0.
        glDeleteFramebuffers(1, &name);
    }
}

unsigned int GLRenderbufferKind::Create()
{
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    return name;
}

void GLRenderbufferKind::Delete(unsigned int name)
{
    if (GraphicsDevice::IsAlive())
    {
        glDeleteRenderbuffers(1, &name);
    }
}

unsigned int GLVertexArrayKind::Create()
{
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return name;
}

void GLVertexArrayKind::Delete(unsigned int name)
{
    if (GraphicsDevice::IsAlive())
    {
        glDeleteVertexArrays(1, &name);
    }
}

// Returns 0 on failure, which GLObject takes as empty and never passes to Delete.
unsigned int GLProgramKind::Create() { return glCreateProgram(); }

void GLProgramKind::Delete(unsigned int name)
{
    if (GraphicsDevice::IsAlive())
    {
        // GL puts off the deletion of a program still in use until another one replaces it.
        glDeleteProgram(name);
    }
}

}  // namespace Quorvane::Engine
