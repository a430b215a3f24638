/*
 * Keeps the material as set and tests on every read whether it has been destroyed.
 */
#include "engine/graphics/CameraSkybox.h"

#include "engine/graphics/Material.h"

namespace Quorvane::Engine {

std::shared_ptr<Material> CameraSkybox::GetMaterial() const
{
    return mMaterial != nullptr && !mMaterial->IsDestroyed() ? mMaterial : nullptr;
}

}  // namespace Quorvane::Engine
