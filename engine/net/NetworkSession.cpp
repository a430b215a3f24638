/*
 * Runs HTTP transfers without blocking threads of its own, on one libcurl multi handle driven by
 * Poll. Start configures an easy handle and stores the request in mActive, which keeps it alive
 * while libcurl holds raw pointers to it. Callbacks pass headers, body data and progress to the
 * request. Poll then advances the transfers, finishes the ended ones, cuts stalled ones and
 * reports refusals queued by FailLater. Wherever a transfer ends, its handle is detached and freed
 * and mTransfer is cleared before Finish is called, because completion callbacks may re-enter the
 * session.
 */
#include "engine/net/NetworkSession.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

namespace Quorvane::Engine {

namespace {

// What libcurl needs to outlive a transfer: the easy handle, the header list, the body it sends
// and the buffer it writes its error text into.
struct Transfer
{
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl does not copy data given through CURLOPT_POSTFIELDS, so this string must stay
    // unchanged until the handle is gone.
    std::string body;
    // Starts zeroed, so an empty first character means libcurl wrote no message; CompleteFinished
    // tests for that.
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

// Header names are matched without regard to case, so a caller's "content-type" also suppresses
// the default.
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

// The handle must already be out of the multi handle. It is cleaned up first because it still
// points at the header list, body and error buffer.
void FreeTransfer(Transfer* transfer)
{
    curl_easy_cleanup(transfer->easy);
    curl_slist_free_all(transfer->headers);
    delete transfer;
}

}  // namespace

// libcurl calls this with one header line at a time. The data has no terminating zero, so its
// length comes from size * count.
std::size_t NetworkSession::OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* request = static_cast<WebRequest*>(user);
    request->OnHeaderLine(data, size * count);
    std::string_view line(data, size * count);
    constexpr std::string_view kLocation = "location:";
    // Applies to Location headers of 3xx answers under the SameOrigin policy. The length test
    // comes before the comparison so that it cannot read past the end of a short line.
    if (request->mRedirectPolicy == RedirectPolicy::SameOrigin && request->mLastStatus >= 300 &&
        request->mLastStatus < 400 && line.size() > kLocation.size() &&
        curl_strnequal(line.data(), kLocation.data(), kLocation.size()) != 0)
    {
        std::string location(line.substr(kLocation.size()));
        // Strips the blanks and line ending around the value. If it holds nothing else,
        // find_first_not_of returns npos and the string is emptied, which the next line also
        // handles.
        location.erase(0, location.find_first_not_of(" \t"));
        location.erase(location.find_last_not_of(" \t\r\n") + 1);
        auto* transfer = static_cast<Transfer*>(request->mTransfer);
        if (transfer != nullptr && !RedirectAllowed(*request, transfer->easy, location))
        {
            // Returning less than given stops the transfer before the redirect is followed.
            return 0;
        }
    }
    return size * count;
}

namespace {

// Scheme, host and port of `url` resolved against `base` (empty base: `url` is absolute);
// empty when it does not parse.
std::string OriginOf(const std::string& base, const std::string& url)
{
    CURLU* handle = curl_url();
    std::string origin;
    if (handle == nullptr)
    {
        return origin;
    }
    // Setting a second URL on the same handle resolves it against the first. With a base on port
    // 8443, "/login" therefore keeps that scheme, host and port.
    bool ok = base.empty() || curl_url_set(handle, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK;
    ok = ok && curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // CURLU_DEFAULT_PORT fills in the scheme's usual port when none is written, so an https URL
    // with and without 443 gives the same origin.
    if (ok && curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    {
        origin = std::string(scheme) + "://" + host + ":" + port;
        // Scheme and host are case-insensitive, so they are lowered for a plain string comparison.
        for (char& c : origin)
        {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    // Strings not reached in the chain above are still null, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(handle);
    return origin;
}

}  // namespace

// Resolves the target against the URL currently being fetched, since it may be relative, but
// compares it with the origin of the first URL. A chain of redirects therefore cannot drift away
// step by step. An origin that does not parse counts as a refusal, and the reason is left in
// mCutShort.
bool NetworkSession::RedirectAllowed(WebRequest& request, void* easy, const std::string& location)
{
    char* current = nullptr;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_EFFECTIVE_URL, &current);
    const std::string from = OriginOf("", request.mUrl);
    const std::string to = OriginOf(current != nullptr ? current : request.mUrl, location);
    if (!from.empty() && from == to)
    {
        return true;
    }
    request.mCutShort = "Redirect refused: it leaves " + (from.empty() ? request.mUrl : from) + " for " +
                        (to.empty() ? location : to);
    return false;
}

std::size_t NetworkSession::OnWrite(char* data, std::size_t size, std::size_t count, void* user)
{
    // Returning less than given makes libcurl stop the transfer with a write error.
    return static_cast<WebRequest*>(user)->OnBodyData(data, size * count) ? size * count : 0;
}

int NetworkSession::OnTransferInfo(void* user, std::int64_t downloadTotal, std::int64_t downloadNow,
                                   std::int64_t, std::int64_t uploadNow)
{
    static_cast<WebRequest*>(user)->OnProgress(downloadTotal, downloadNow, uploadNow);
    // A nonzero value would make libcurl abort the transfer.
    return 0;
}

NetworkSession& NetworkSession::Instance() { return Runtime::Get().GetNetwork(); }

NetworkSession::NetworkSession()
{
    // Global setup has to precede other libcurl calls; the destructor undoes it last.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    mMulti = curl_multi_init();
}

NetworkSession::~NetworkSession()
{
    // The runtime going: free the transfers without calling back into objects that may be gone.
    for (auto& [easy, request] : mActive)
    {
        auto* transfer = static_cast<Transfer*>(request->mTransfer);
        // An easy handle must leave the multi handle before it is cleaned up.
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
        FreeTransfer(transfer);
        // A request still held elsewhere must not keep a pointer to freed memory. Finish is not
        // called here.
        request->mTransfer = nullptr;
    }
    mActive.clear();
    curl_multi_cleanup(static_cast<CURLM*>(mMulti));
    curl_global_cleanup();
}

// Sets up the transfer and registers it; the network work happens in later calls to Poll.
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
    // Keeps libcurl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl reads 0 as its default limit here, and as no limit for the total timeout below.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.mConnectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.mTotalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!mCaFile.empty())
    {
        curl_easy_setopt(easy, CURLOPT_CAINFO, mCaFile.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    // The callbacks receive a plain pointer to the request; its entry in mActive keeps it valid.
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &r);
    // Progress callbacks are off by default in libcurl, so OnTransferInfo would not run without
    // this.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    const bool hasBody = r.mHasRawBody || !r.mFormFields.empty();
    for (const auto& [name, value] : r.mRequestHeaders)
    {
        std::string line = name;
        // libcurl treats "Name:" with nothing after it as an order to drop the header. The form
        // "Name;" sends it with an empty value.
        line += value.empty() ? ";" : ": ";
        line += value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // A POST enters here even without a body, so that it sends a body of length 0 instead of
    // making libcurl look for data from its read callback.
    if (hasBody || r.mMethod == HttpMethod::Post)
    {
        // A raw body takes precedence over form fields if both are set.
        transfer->body = r.mHasRawBody ? r.mRawBody : UrlCoding::EncodeForm(r.mFormFields);
        if (!HasHeader(r.mRequestHeaders, "Content-Type"))
        {
            // A raw body without a declared type goes untyped; form fields are URL-encoded.
            const char* type =
                r.mHasRawBody ? "Content-Type:" : "Content-Type: application/x-www-form-urlencoded";
            transfer->headers = curl_slist_append(transfer->headers, type);
        }
        // The explicit size lets the body contain zero bytes, which would otherwise end it early.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // Setting post fields turns the transfer into a POST; this replaces the verb for PUT and
    // DELETE while keeping the body.
    if (r.mMethod != HttpMethod::Get && r.mMethod != HttpMethod::Post)
    {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, MethodName(r.mMethod));
    }
    if (r.mMethod == HttpMethod::Get)
    {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    r.mTransfer = transfer;
    // Opens the first stall window: CutStalled compares later byte counts and times with these
    // values.
    r.mWindowBytes = r.mTransferred;
    r.mWindowStart = Time::Now();
    r.mWindowStartWall = std::chrono::steady_clock::now();
    // The map shares ownership, so the request outlives the caller's own pointer while the
    // transfer runs.
    mActive.emplace(easy, request);
    curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy);
}

// Queues the failure for the next Poll, so the caller does not see Finish run inside its own call.
void NetworkSession::FailLater(const std::shared_ptr<WebRequest>& request, std::string error)
{
    mRefused.emplace_back(request, std::move(error));
}

// Splits a transfer's life into windows of mStallSeconds and fails it when a window brings fewer
// than kMinProgressBytes.
void NetworkSession::CutStalled()
{
    const double now = Time::Now();
    const auto wall = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<WebRequest>> stalled;
    for (auto& [easy, request] : mActive)
    {
        WebRequest& r = *request;
        // Zero or a negative limit turns the check off. Both clocks must have moved on: with a
        // limit of 30, a 40 second jump in Time::Now does not cut a transfer if less than one
        // second of steady time has passed.
        if (r.mStallSeconds <= 0.0 || now - r.mWindowStart < r.mStallSeconds ||
            wall - r.mWindowStartWall < std::chrono::seconds(1))
        {
            continue;
        }
        if (r.mTransferred - r.mWindowBytes < WebRequest::kMinProgressBytes)
        {
            // Stalled requests are collected first because erasing from mActive, or starting
            // requests from a callback, would disturb this loop.
            stalled.push_back(request);
            continue;
        }
        // Enough data arrived, so a new window begins now. Surplus bytes do not carry over into
        // it.
        r.mWindowStart = now;
        r.mWindowStartWall = wall;
        r.mWindowBytes = r.mTransferred;
    }
    for (auto& request : stalled)
    {
        auto* transfer = static_cast<Transfer*>(request->mTransfer);
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
        mActive.erase(transfer->easy);
        FreeTransfer(transfer);
        request->mTransfer = nullptr;
        char seconds[32];
        // The %g format drops trailing zeros, so 30.0 reads as "30" and 2.5 as "2.5".
        std::snprintf(seconds, sizeof seconds, "%g", request->mStallSeconds);
        request->Finish(WebRequestState::Failed, 0,
                        std::string("Transfer stalled: less than ") +
                            std::to_string(WebRequest::kMinProgressBytes) + " bytes in " + seconds + " s");
    }
}

void NetworkSession::Abort(WebRequest& request)
{
    auto* transfer = static_cast<Transfer*>(request.mTransfer);
    // Nothing is running, either because it already ended or was not started, so a repeated abort
    // does not call Finish again.
    if (transfer == nullptr)
    {
        return;
    }
    auto found = mActive.find(transfer->easy);
    // The map may hold the last owner. This copy keeps the request alive across the erase and
    // through Finish.
    std::shared_ptr<WebRequest> keep = found != mActive.end() ? found->second : nullptr;
    curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
    mActive.erase(transfer->easy);
    FreeTransfer(transfer);
    request.mTransfer = nullptr;
    request.Finish(WebRequestState::Aborted, 0, "Request aborted");
}

void NetworkSession::AbortAll()
{
    // Abort removes entries from mActive, so the loop runs over a copy of the pointers. A request
    // that a callback has aborted meanwhile is skipped by Abort's null check.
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
    std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> refused;
    // Swapping empties the queue first, so failures added by callbacks wait for the next Poll
    // instead of changing the list being walked. The stored error text is dropped in favour of the
    // abort message.
    refused.swap(mRefused);
    for (auto& [request, error] : refused)
    {
        request->Finish(WebRequestState::Aborted, 0, "Request aborted");
    }
}

// Like AbortAll, but requests are silenced first by clearing mOnComplete, so their completion
// handlers do not run.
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
    for (auto& [request, error] : mRefused)
    {
        request->mOnComplete = nullptr;
        request->Finish(WebRequestState::Aborted, 0, "Request aborted");
    }
    mRefused.clear();
}

// Needs calling regularly, since transfers advance only while libcurl is being driven.
void NetworkSession::Poll()
{
    auto* multi = static_cast<CURLM*>(mMulti);
    int running = 0;
    curl_multi_perform(multi, &running);
    // Waits up to mPollWait for socket activity while transfers are running, then handles what
    // arrived. A wait of zero keeps the call non-blocking.
    if (running > 0 && mPollWait.count() > 0)
    {
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(mPollWait.count()), nullptr);
        curl_multi_perform(multi, &running);
    }
    // Runs before the stall check, so a transfer that has just ended is reported with its real
    // result and not as stalled.
    CompleteFinished();
    CutStalled();
    std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> refused;
    refused.swap(mRefused);
    for (auto& [request, error] : refused)
    {
        request->Finish(WebRequestState::Failed, 0, std::move(error));
    }
}

// Works in three passes: copy results, release handles, then call Finish.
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
    // A message becomes invalid once its handle is removed, so what is needed from it is copied
    // into Done in this pass.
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
            // Prefers libcurl's detailed message over the generic text for the code. The string
            // copy is needed because errorBuffer is freed with the transfer.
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
        // A failed transfer reports status 0 even if a response code had arrived, for example when
        // the connection broke during the body.
        done.request->Finish(state, done.result == CURLE_OK ? done.status : 0, std::move(done.error));
    }
}

}  // namespace Quorvane::Engine
