#include "engine/net/WebDownload.h"

#include "engine/net/UrlCoding.h"
#include "engine/runtime/AssetDecoding.h"

namespace Quorvane::Engine {

std::shared_ptr<WebDownload> WebDownload::Start(const std::string& url)
{
    const bool localPath = !url.empty() && url.front() == '/';
    auto request = WebRequest::Create(HttpMethod::Get, localPath ? UrlCoding::FileUrlFromPath(url) : url);
    request->SetAllowFileUrls(true);
    request->Send();
    return std::make_shared<WebDownload>(std::move(request));
}

WebDownload::WebDownload(std::shared_ptr<WebRequest> request) : mRequest(std::move(request)) {}

std::string WebDownload::GetError() const
{
    if (!mRequest->IsDone())
    {
        return {};
    }
    if (!mRequest->GetError().empty())
    {
        return mRequest->GetError();
    }
    if (!mRequest->IsSuccess())
    {
        return "HTTP " + std::to_string(mRequest->GetStatusCode()) + " " + mRequest->GetStatusMessage();
    }
    return {};
}

std::span<const std::uint8_t> WebDownload::GetBytes() const
{
    const std::string& body = mRequest->GetBody();
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

std::shared_ptr<Asset> WebDownload::GetTexture(const std::string& name)
{
    if (!IsDone() || !GetError().empty())
    {
        return nullptr;
    }
    if (!mDecoded)
    {
        mDecoded = true;
        ++mDecodeCount;
        mTexture = AssetDecoding::DecodeTexture(name, GetBytes(), mDecodeLimit);
    }
    return mTexture;
}

}  // namespace Quorvane::Engine
