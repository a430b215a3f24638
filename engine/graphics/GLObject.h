#pragma once
// Move-only owner of one OpenGL object name. The name is deleted when the owner goes away, unless
// the graphics device is already gone; a default-constructed owner is empty and deletes nothing.
// Kinds are tag types so this header stays free of the GL headers.

#include <utility>

namespace Quorvane::Engine {

struct GLTextureKind
{
    static unsigned int Create();
    static void Delete(unsigned int name);
};

struct GLFramebufferKind
{
    static unsigned int Create();
    static void Delete(unsigned int name);
};

struct GLRenderbufferKind
{
    static unsigned int Create();
    static void Delete(unsigned int name);
};

struct GLVertexArrayKind
{
    static unsigned int Create();
    static void Delete(unsigned int name);
};

struct GLBufferKind
{
    static unsigned int Create();
    static void Delete(unsigned int name);
};

struct GLProgramKind
{
    static unsigned int Create();
    static void Delete(unsigned int name);
};

template <typename Kind>
class GLObject
{
public:
    GLObject() = default;
    ~GLObject() { Reset(); }

    GLObject(const GLObject&) = delete;
    GLObject& operator=(const GLObject&) = delete;
    GLObject(GLObject&& other) noexcept : mName(std::exchange(other.mName, 0u)) {}
    GLObject& operator=(GLObject&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            mName = std::exchange(other.mName, 0u);
        }
        return *this;
    }

    static GLObject Create()
    {
        GLObject object;
        object.mName = Kind::Create();
        return object;
    }

    unsigned int Get() const { return mName; }
    bool IsEmpty() const { return mName == 0u; }

    void Reset()
    {
        if (mName != 0u)
        {
            Kind::Delete(mName);
            mName = 0u;
        }
    }

private:
    unsigned int mName = 0u;
};

using GLTexture = GLObject<GLTextureKind>;
using GLFramebuffer = GLObject<GLFramebufferKind>;
using GLRenderbuffer = GLObject<GLRenderbufferKind>;
using GLVertexArray = GLObject<GLVertexArrayKind>;
using GLProgram = GLObject<GLProgramKind>;
using GLBuffer = GLObject<GLBufferKind>;

}  // namespace Quorvane::Engine
