#pragma once
// An image requested through the resource manager's image loader: the manager shares one
// download per URL and keeps the texture cached by name for the life of the module.

#include <memory>

#include "engine/graphics/Texture2D.h"
#include "module/core/ImageRequest.h"
#include "module/resources/ResourcesManager.h"

namespace Quorvane::Module {

class ResourceImageRequest : public ImageRequest
{
public:
    using Handler = ResourcesManagement::ResourceHandler<Engine::Texture2D>;

    explicit ResourceImageRequest(std::shared_ptr<Handler> handler) : mHandler(std::move(handler)) {}

    bool IsDone() const override { return mHandler->IsDone(); }
    void CacheAsset() override { mHandler->CacheAsset(); }

private:
    std::shared_ptr<Handler> mHandler;
};

}  // namespace Quorvane::Module
