/*
 * Passes each request of the main model on to the singleton that does the work, and tells whether
 * a picture is on screen by comparing the name of the skybox's main texture with the picture's
 * path.
 */
#include "module/core/MainModelServices.h"

#include "engine/graphics/Environment.h"
#include "engine/graphics/Material.h"
#include "module/core/ResourceImageRequest.h"
#include "module/services/APIManager.h"
#include "module/ui/LoadingCircleController.h"

namespace Quorvane::Module {

using ResourcesManagement::ResourcesManager;

std::shared_ptr<ImageRequest> MainModelServices::LoadImage(const std::string& url)
{
    auto handler = ResourcesManager::Instance()->Load<Engine::Texture2D>(
        ResourcesManager::LoaderType::Texture2DLoader, url, ResourcesManager::Values());
    if (!handler)
    {
        return nullptr;
    }
    return std::make_shared<ResourceImageRequest>(std::move(handler));
}

Engine::TaskHandle MainModelServices::ReleaseImages() { return ResourcesManager::Instance()->ReleaseAll(); }

void MainModelServices::SetLoadingCircle(bool value, const std::string& message)
{
    UI::LoadingCircleController::Instance()->SetLoadingCircle(value, message);
}

void MainModelServices::InitializeServer(const std::string& serverInfo)
{
    APIManager::Instance()->Initialize(serverInfo);
}

bool MainModelServices::IsPictureShown(const std::string& path)
{
    std::shared_ptr<Engine::Material> sky = Engine::Environment::GetSkybox();
    std::shared_ptr<Engine::Texture> picture = sky != nullptr ? sky->GetMainTexture() : nullptr;
    // The match is by name, so it holds only for a texture named exactly like the path. A missing
    // sky, a missing texture or a destroyed one answers false, and the order of the tests keeps
    // GetName from running on either of the last two.
    return picture != nullptr && !picture->IsDestroyed() && picture->GetName() == path;
}

}  // namespace Quorvane::Module
