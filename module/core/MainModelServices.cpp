#include "module/core/MainModelServices.h"

#include "module/core/DownloadImageRequest.h"

namespace Quorvane::Module {

std::shared_ptr<ImageRequest> MainModelServices::LoadImage(const std::string& url)
{
    auto found = mRequests.find(url);
    if (found != mRequests.end())
    {
        return found->second;
    }
    auto request = std::make_shared<DownloadImageRequest>(url);
    mRequests.emplace(url, request);
    return request;
}

void MainModelServices::SetLoadingCircle(bool /*value*/, const std::string& /*message*/)
{
    // The loading indicator is not part of the scene yet; nothing to show.
}

void MainModelServices::InitializeServer(const std::string& /*serverInfo*/)
{
    // The REST client is not part of the module yet; the server information is not kept here,
    // so the token it carries lives nowhere else.
}

}  // namespace Quorvane::Module
