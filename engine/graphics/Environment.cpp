#include "engine/graphics/Environment.h"

#include "engine/graphics/Material.h"

namespace Quorvane::Engine {

namespace {
std::shared_ptr<Material>& Skybox()
{
    static std::shared_ptr<Material> skybox;
    return skybox;
}
}  // namespace

std::shared_ptr<Material> Environment::GetSkybox()
{
    const std::shared_ptr<Material>& skybox = Skybox();
    return skybox != nullptr && !skybox->IsDestroyed() ? skybox : nullptr;
}

void Environment::SetSkybox(std::shared_ptr<Material> material) { Skybox() = std::move(material); }

}  // namespace Quorvane::Engine
