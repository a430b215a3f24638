/*
 * Draws three vertices without vertex data over the current target, or clears it. Both draws take
 * the same path: bind the target, bind the material, set the GL state and draw, then mark the
 * target as rendered. Draw first makes its own target current, while DrawSky and Clear work on
 * whichever one is current already. Without a device the calls do nothing, and the draws return
 * false.
 */
#include "engine/graphics/FullScreenPass.h"

#include <GLES3/gl3.h>

#include "engine/graphics/GLErrorCheck.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/math/Matrix4x4.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

namespace {

void DrawTriangle(const Shader& shader, const Matrix4x4& clipToWorld)
{
    // GL gives a negative location for a uniform the linked program does not use, so shaders that
    // need no view direction skip the upload.
    if (shader.GetClipToWorldLocation() >= 0)
    {
        glUniformMatrix4fv(shader.GetClipToWorldLocation(), 1, GL_FALSE, clipToWorld.m.data());
    }
    // Depth test, blending and culling stay off after the draw, so a pass that needs them has to
    // enable them itself.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(GraphicsDevice::Get()->GetFullScreenVertexArray());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // glClear obeys the depth mask: left off, it would keep Clear from resetting the depth buffer.
    glDepthMask(GL_TRUE);
}

}  // namespace

bool FullScreenPass::Draw(Texture* source, RenderTexture* target, Material* material)
{
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr)
    {
        return false;
    }
    GLErrorCheck check("FullScreenPass::Draw",
                       material != nullptr ? std::string_view(material->GetName()) : "Copy");
    // The target stays current after the call, even when a later step returns false.
    RenderTexture::SetActive(target);
    int width = 0;
    int height = 0;
    device->BindActiveTarget(width, height);
    if (material == nullptr)
    {
        // Made on the first plain copy and kept behind a pointer that is never deleted, so nothing
        // is destroyed at exit. When the shader is not found the pointer stays null, and the next
        // call looks again.
        static std::shared_ptr<Material>* plain = nullptr;
        if (plain == nullptr)
        {
            std::shared_ptr<Shader> shader = Shader::Find("Copy");
            if (shader == nullptr)
            {
                return false;
            }
            plain = new std::shared_ptr<Material>(std::make_shared<Material>(shader, "Copy"));
        }
        material = plain->get();
    }
    if (!material->Bind(source))
    {
        Log::Warning("[FullScreenPass.Draw] Material has no shader");
        return false;
    }
    DrawTriangle(*material->GetShader(), Matrix4x4::Identity());
    RenderTexture* drawn = RenderTexture::GetActive();
    if (drawn != nullptr)
    {
        drawn->MarkRendered();
    }
    return true;
}

bool FullScreenPass::DrawSky(const Material& material, Quaternion viewRotation, float verticalFov,
                             float aspect, Rect pixelRect)
{
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr)
    {
        return false;
    }
    GLErrorCheck check("FullScreenPass::DrawSky", material.GetName());
    // The target first: making its storage binds textures, which must not undo the material's.
    int width = 0;
    int height = 0;
    device->BindActiveTarget(width, height);
    if (!material.Bind())
    {
        return false;
    }
    // Has to follow BindActiveTarget, which sets the viewport to the whole target. The casts cut
    // off fractions, so an x of 10.7 starts at pixel 10.
    if (pixelRect.width > 0.0f && pixelRect.height > 0.0f)
    {
        glViewport(static_cast<GLint>(pixelRect.x), static_cast<GLint>(pixelRect.y),
                   static_cast<GLsizei>(pixelRect.width), static_cast<GLsizei>(pixelRect.height));
    }
    // Only the rotation matters for a sky: the view sits at its centre.
    Matrix4x4 worldToView = Matrix4x4::Rotate(Quaternion::Inverse(viewRotation));
    // The inverse takes a point in clip space back to a world point on the ray through that pixel.
    // As the view sits at the origin, that point is also the ray's direction, and the near and far
    // distances change only its length.
    Matrix4x4 clipToWorld =
        (Matrix4x4::Perspective(verticalFov, aspect, 0.1f, 10.0f) * worldToView).Inverse();
    DrawTriangle(*material.GetShader(), clipToWorld);
    if (RenderTexture* drawn = RenderTexture::GetActive())
    {
        drawn->MarkRendered();
    }
    return true;
}

void FullScreenPass::Clear(float r, float g, float b, float a)
{
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr)
    {
        return;
    }
    GLErrorCheck check("FullScreenPass::Clear");
    int width = 0;
    int height = 0;
    device->BindActiveTarget(width, height);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace Quorvane::Engine
