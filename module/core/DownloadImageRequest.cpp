/*
 * Starts a GET request on construction and, on the first CacheAsset call after it finishes, keeps
 * the body; a failed request also counts as cached, with empty data, and is not retried.
 */
#include "module/core/DownloadImageRequest.h"

namespace Quorvane::Module {

DownloadImageRequest::DownloadImageRequest(const std::string& url)
    : mRequest(Engine::WebRequest::Create(Engine::HttpMethod::Get, url))
{
    mRequest->Send();
}

bool DownloadImageRequest::IsDone() const { return mRequest->IsDone(); }

void DownloadImageRequest::CacheAsset()
{
    if (mCached || !mRequest->IsDone())
    {
        return;
    }
    mCached = true;
    if (mRequest->IsSuccess())
    {
        mData = mRequest->GetBody();
    }
}

}  // namespace Quorvane::Module
