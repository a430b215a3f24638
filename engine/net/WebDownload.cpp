/*
 * Gives callers one view of a download that runs either through a WebRequest or through the file
 * reader. Start() picks the route from the URL, and the accessors then branch on whether mRequest
 * is set. On the file route, the first accessor to find the read finished moves its outcome into
 * mReadResult, which later calls share.
 */
#include "engine/net/WebDownload.h"

#include "engine/net/UrlCoding.h"
#include "engine/runtime/AssetDecoding.h"

namespace Quorvane::Engine {

namespace {

constexpr std::string_view kFileScheme = "file://";

// The local path a URL names (a plain absolute path or a file URL without a host), or empty.
std::string LocalPath(const std::string& url)
{
    if (!url.empty() && url.front() == '/')
    {
        return url;
    }
    if (url.starts_with(kFileScheme) && url.size() > kFileScheme.size() && url[kFileScheme.size()] == '/')
    {
        return UrlCoding::Unescape(std::string_view(url).substr(kFileScheme.size()));
    }
    return {};
}

}  // namespace

std::shared_ptr<WebDownload> WebDownload::Start(const std::string& url)
{
    if (std::string path = LocalPath(url); !path.empty())
    {
        return std::make_shared<WebDownload>(url, FileReader::Read(path));
    }
    auto request = WebRequest::Create(HttpMethod::Get, url);
    request->Send();
    return std::make_shared<WebDownload>(std::move(request));
}

WebDownload::WebDownload(std::shared_ptr<WebRequest> request) : mRequest(std::move(request)) {}

WebDownload::WebDownload(std::string url, std::shared_ptr<FileRead> read)
    : mUrl(std::move(url)), mRead(std::move(read))
{
}

const FileReadResult* WebDownload::ReadResult() const
{
    // Dropping mRead after the result is stored ensures TakeResult() runs only once.
    if (mReadResult == nullptr && mRead != nullptr && mRead->IsDone())
    {
        mReadResult = std::make_unique<FileReadResult>(mRead->TakeResult());
        mRead.reset();
    }
    return mReadResult.get();
}

bool WebDownload::IsDone() const { return mRequest ? mRequest->IsDone() : ReadResult() != nullptr; }

float WebDownload::GetProgress() const
{
    if (mRequest)
    {
        return mRequest->GetProgress();
    }
    return ReadResult() != nullptr ? 1.0f : 0.0f;
}

std::string WebDownload::GetError() const
{
    if (!mRequest)
    {
        const FileReadResult* result = ReadResult();
        return result == nullptr || result->ok ? std::string() : result->error;
    }
    if (!mRequest->IsDone())
    {
        return {};
    }
    if (!mRequest->GetError().empty())
    {
        return mRequest->GetError();
    }
    // Finish() already sets an error text for 400 and above, so this catches lower statuses that
    // are no success, such as a 302.
    if (!mRequest->IsSuccess())
    {
        return "HTTP " + std::to_string(mRequest->GetStatusCode()) + " " + mRequest->GetStatusMessage();
    }
    return {};
}

std::span<const std::uint8_t> WebDownload::GetBytes() const
{
    if (!mRequest)
    {
        const FileReadResult* result = ReadResult();
        return result != nullptr ? std::span<const std::uint8_t>(result->bytes)
                                 : std::span<const std::uint8_t>();
    }
    // The span points into the request's own string, which may move while data still arrives.
    const std::string& body = mRequest->GetBody();
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

std::shared_ptr<Asset> WebDownload::GetTexture(const std::string& name)
{
    // An error answer keeps its body, so the GetError() check is what keeps a 404 page from being
    // decoded.
    if (!IsDone() || !GetError().empty())
    {
        return nullptr;
    }
    // A flag rather than the pointer records the attempt, so a null result is not decoded again.
    // The name and limit of that first decode stay in force.
    if (!mDecoded)
    {
        mDecoded = true;
        ++mDecodeCount;
        mTexture = AssetDecoding::DecodeTexture(name, GetBytes(), mDecodeLimit);
    }
    return mTexture;
}

}  // namespace Quorvane::Engine
