/*
 * Forwards the skybox to the slot held by the current Runtime, so no state lives here and a change
 * of Runtime changes the skybox too.
 */
#include "engine/graphics/Environment.h"

#include "engine/graphics/Material.h"
#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

std::shared_ptr<Material> Environment::GetSkybox()
{
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr)
    {
        return nullptr;
    }
    const std::shared_ptr<Material>& skybox = runtime->GetSkybox();
    return skybox != nullptr && !skybox->IsDestroyed() ? skybox : nullptr;
}

void Environment::SetSkybox(std::shared_ptr<Material> material)
{
    if (Runtime* runtime = Runtime::Current())
    {
        runtime->GetSkybox() = std::move(material);
        return;
    }
    // Clearing the skybox without a player is no error; only a material that would be lost is
    // reported.
    if (material != nullptr)
    {
        Runtime::ReportMissing("Environment");
    }
}

}  // namespace Quorvane::Engine
