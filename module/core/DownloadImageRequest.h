#pragma once
// An image fetched with the engine's web download. The main model uses it until the resource
// manager's image loader takes over; the downloaded bytes are what it caches.

#include <memory>
#include <string>

#include "engine/net/WebRequest.h"
#include "module/core/ImageRequest.h"

namespace Quorvane::Module {

class DownloadImageRequest : public ImageRequest
{
public:
    // Sends the request at once.
    explicit DownloadImageRequest(const std::string& url);

    bool IsDone() const override;
    void CacheAsset() override;

    bool IsCached() const { return mCached; }
    // The downloaded bytes once cached; empty after a failure.
    const std::string& GetData() const { return mData; }

private:
    std::shared_ptr<Engine::WebRequest> mRequest;
    bool mCached = false;
    std::string mData;
};

}  // namespace Quorvane::Module
