#include "engine/net/NetworkSession.h"

#include <curl/curl.h>

#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

namespace {

// What libcurl needs to outlive a transfer: the easy handle, the header list, the body it sends
// and the buffer it writes its error text into.
struct Transfer
{
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

const char* MethodName(HttpMethod method)
{
    switch (method)
    {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
    }
    return "GET";
}

bool HasHeader(const WebRequest::Headers& headers, const char* name)
{
    for (const auto& header : headers)
    {
        if (curl_strequal(header.first.c_str(), name) != 0)
        {
            return true;
        }
    }
    return false;
}

void FreeTransfer(Transfer* transfer)
{
    curl_easy_cleanup(transfer->easy);
    curl_slist_free_all(transfer->headers);
    delete transfer;
}

}  // namespace

std::size_t NetworkSession::OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<WebRequest*>(user)->OnHeaderLine(data, size * count);
    return size * count;
}

std::size_t NetworkSession::OnWrite(char* data, std::size_t size, std::size_t count, void* user)
{
    // Returning less than given makes libcurl stop the transfer with a write error.
    return static_cast<WebRequest*>(user)->OnBodyData(data, size * count) ? size * count : 0;
}

int NetworkSession::OnTransferInfo(void* user, std::int64_t downloadTotal, std::int64_t downloadNow,
                                   std::int64_t, std::int64_t)
{
    static_cast<WebRequest*>(user)->OnProgress(downloadTotal, downloadNow);
    return 0;
}

NetworkSession& NetworkSession::Instance() { return Runtime::Get().GetNetwork(); }

NetworkSession::NetworkSession()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    mMulti = curl_multi_init();
}

NetworkSession::~NetworkSession()
{
    // The runtime going: free the transfers without calling back into objects that may be gone.
    for (auto& [easy, request] : mActive)
    {
        auto* transfer = static_cast<Transfer*>(request->mTransfer);
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
        FreeTransfer(transfer);
        request->mTransfer = nullptr;
    }
    mActive.clear();
    curl_multi_cleanup(static_cast<CURLM*>(mMulti));
    curl_global_cleanup();
}

void NetworkSession::Start(const std::shared_ptr<WebRequest>& request)
{
    auto* transfer = new Transfer();
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    WebRequest& r = *request;

    curl_easy_setopt(easy, CURLOPT_URL, r.mUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, r.mAllowFileUrls ? "http,https,file" : "http,https");
    // A redirect may never lead from the network onto the local file system.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.mConnectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.mTotalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!mCaFile.empty())
    {
        curl_easy_setopt(easy, CURLOPT_CAINFO, mCaFile.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &r);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    const bool hasBody = r.mHasRawBody || !r.mFormFields.empty();
    for (const auto& [name, value] : r.mRequestHeaders)
    {
        std::string line = name;
        line += value.empty() ? ";" : ": ";
        line += value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (hasBody || r.mMethod == HttpMethod::Post)
    {
        transfer->body = r.mHasRawBody ? r.mRawBody : UrlCoding::EncodeForm(r.mFormFields);
        if (!HasHeader(r.mRequestHeaders, "Content-Type"))
        {
            // A raw body without a declared type goes untyped; form fields are URL-encoded.
            const char* type =
                r.mHasRawBody ? "Content-Type:" : "Content-Type: application/x-www-form-urlencoded";
            transfer->headers = curl_slist_append(transfer->headers, type);
        }
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (r.mMethod != HttpMethod::Get && r.mMethod != HttpMethod::Post)
    {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, MethodName(r.mMethod));
    }
    if (r.mMethod == HttpMethod::Get)
    {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    r.mTransfer = transfer;
    mActive.emplace(easy, request);
    curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy);
}

void NetworkSession::Abort(WebRequest& request)
{
    auto* transfer = static_cast<Transfer*>(request.mTransfer);
    if (transfer == nullptr)
    {
        return;
    }
    auto found = mActive.find(transfer->easy);
    std::shared_ptr<WebRequest> keep = found != mActive.end() ? found->second : nullptr;
    curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
    mActive.erase(transfer->easy);
    FreeTransfer(transfer);
    request.mTransfer = nullptr;
    request.Finish(WebRequestState::Aborted, 0, "Request aborted");
}

void NetworkSession::AbortAll()
{
    std::vector<std::shared_ptr<WebRequest>> requests;
    requests.reserve(mActive.size());
    for (auto& [easy, request] : mActive)
    {
        requests.push_back(request);
    }
    for (auto& request : requests)
    {
        Abort(*request);
    }
}

void NetworkSession::DiscardAll()
{
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (auto& [easy, request] : mActive)
    {
        requests.push_back(request);
    }
    for (auto& request : requests)
    {
        request->mOnComplete = nullptr;
        Abort(*request);
    }
}

void NetworkSession::Poll()
{
    auto* multi = static_cast<CURLM*>(mMulti);
    int running = 0;
    curl_multi_perform(multi, &running);
    if (running > 0 && mPollWait.count() > 0)
    {
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(mPollWait.count()), nullptr);
        curl_multi_perform(multi, &running);
    }
    CompleteFinished();
}

void NetworkSession::CompleteFinished()
{
    auto* multi = static_cast<CURLM*>(mMulti);
    struct Done
    {
        std::shared_ptr<WebRequest> request;
        CURLcode result;
        long status;
        std::string error;
    };
    std::vector<Done> finished;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
        {
            continue;
        }
        CURL* easy = message->easy_handle;
        auto found = mActive.find(easy);
        if (found == mActive.end())
        {
            continue;
        }
        auto* transfer = static_cast<Transfer*>(found->second->mTransfer);
        Done done{found->second, message->data.result, 0, {}};
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &done.status);
        if (done.result != CURLE_OK)
        {
            done.error =
                transfer->errorBuffer[0] != '\0' ? transfer->errorBuffer : curl_easy_strerror(done.result);
        }
        finished.push_back(std::move(done));
    }
    // Handles are released before any callback runs, so callbacks may start new requests freely.
    for (auto& done : finished)
    {
        auto* transfer = static_cast<Transfer*>(done.request->mTransfer);
        curl_multi_remove_handle(multi, transfer->easy);
        mActive.erase(transfer->easy);
        FreeTransfer(transfer);
        done.request->mTransfer = nullptr;
    }
    for (auto& done : finished)
    {
        const WebRequestState state =
            done.result == CURLE_OK ? WebRequestState::Completed : WebRequestState::Failed;
        done.request->Finish(state, done.result == CURLE_OK ? done.status : 0, std::move(done.error));
    }
}

}  // namespace Quorvane::Engine
