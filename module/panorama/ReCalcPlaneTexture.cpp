/*
 * Multiplies the plane's local scale by the basic tiling and stores the result in the material,
 * switching the texture to repeat where needed; without a material it only logs.
 */
#include "module/panorama/ReCalcPlaneTexture.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/PlaneRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Module::Panorama {

using namespace Engine;

void ReCalcPlaneTexture::reCalcPlaneTexture()
{
    PlaneRenderer* renderer = GetSceneObject().GetComponent<PlaneRenderer>();
    std::shared_ptr<Material> material = renderer != nullptr ? renderer->GetSharedMaterial() : nullptr;
    if (material == nullptr)
    {
        Log::Warning("[ReCalcPlaneTexture.reCalcPlaneTexture] No plane material on " +
                     GetSceneObject().GetName());
        return;
    }
    Vector3 scale = GetTransform().GetLocalScale();
    // Depth is the plane's z, which drives the second tiling value: scale x 3, z 2 with
    // BasicTilling (2, 0.5) gives 6 by 1 tiles.
    material->SetTextureScale(Material::kMainTexture,
                              Vector2(scale.x * BasicTilling.x, scale.z * BasicTilling.y));
    std::shared_ptr<Texture> texture = material->GetMainTexture();
    if (texture != nullptr && texture->GetWrapMode() != TextureWrapMode::Repeat)
    {
        texture->SetWrapMode(TextureWrapMode::Repeat);
    }
}

}  // namespace Quorvane::Module::Panorama
