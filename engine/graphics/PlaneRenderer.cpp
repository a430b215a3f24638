/*
 * Draws the plane with its material and one combined matrix, and draws nothing when the material,
 * the device or the uObjectToClip uniform is missing. Bind has to come before the uniform write,
 * because GL sends uniforms to whichever program is in use.
 */
#include "engine/graphics/PlaneRenderer.h"

#include <GLES3/gl3.h>

#include "engine/graphics/GLErrorCheck.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Quorvane::Engine {

std::shared_ptr<Material> PlaneRenderer::GetSharedMaterial() const
{
    return mMaterial != nullptr && !mMaterial->IsDestroyed() ? mMaterial : nullptr;
}

void PlaneRenderer::Draw(const Matrix4x4& worldToClip) const
{
    std::shared_ptr<Material> material = GetSharedMaterial();
    GraphicsDevice* device = GraphicsDevice::Get();
    if (material == nullptr || device == nullptr)
    {
        return;
    }
    GLErrorCheck check("PlaneRenderer::Draw", GetSceneObject().GetName());
    if (!material->Bind())
    {
        return;
    }
    GLint location = glGetUniformLocation(material->GetShader()->GetProgram(), "uObjectToClip");
    if (location < 0)
    {
        return;
    }
    Matrix4x4 objectToClip = worldToClip * GetTransform().GetLocalToWorldMatrix();
    glUniformMatrix4fv(location, 1, GL_FALSE, objectToClip.m.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // With culling off the plane shows from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(device->GetFullScreenVertexArray());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    // Blending and depth testing are switched off again for later draws; the LEQUAL depth function
    // and disabled culling stay as set here.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace Quorvane::Engine
