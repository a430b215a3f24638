#pragma once
// One HTTP(S) or file transfer. The caller fills the request (method, headers in order, form
// fields or a raw body) and calls Send(); the process-wide NetworkSession performs it while the
// frame loop polls, so nothing blocks a frame. Completion is seen through IsDone() or the
// completion callback, both on the main thread. Shared ownership: the session keeps a request alive
// while it is in flight, so a caller may drop its handle and still be called back.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/UrlCoding.h"

namespace Quorvane::Engine {

enum class HttpMethod
{
    Get,
    Post,
    Put,
    Delete,
};

// Which redirects a transfer follows. Any: every http(s) redirect (downloads). SameOrigin: only
// those that keep the scheme, host and port, so that a request's headers and body (an access
// token, a user id) never travel to a place the caller did not name; any other redirect fails
// the request.
enum class RedirectPolicy
{
    Any,
    SameOrigin,
};

enum class WebRequestState
{
    Created,     // not sent yet
    InProgress,  // handed to the session
    Completed,   // a whole response arrived (any status)
    Failed,      // no response: the connection, TLS, file read or a limit failed
    Aborted,     // cancelled by Abort()
};

class WebRequest : public std::enable_shared_from_this<WebRequest>
{
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using CompletionCallback = std::function<void(WebRequest&)>;

    static std::shared_ptr<WebRequest> Create(HttpMethod method, std::string url);
    WebRequest(HttpMethod method, std::string url);
    ~WebRequest();

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    HttpMethod GetMethod() const { return mMethod; }
    const std::string& GetUrl() const { return mUrl; }

    // Request headers go on the wire in the order they were set; setting a name again replaces
    // its value in place (names compare without case). A name or value holding a line break or
    // a NUL could smuggle in further headers: such a header is refused with a warning, and the
    // request then fails when sent instead of going out without it.
    void SetRequestHeader(const std::string& name, const std::string& value);
    const Headers& GetRequestHeaders() const { return mRequestHeaders; }

    // Form fields are sent URL-encoded ("application/x-www-form-urlencoded") in insertion order.
    void AddFormField(std::string name, std::string value);
    const UrlCoding::Fields& GetFormFields() const { return mFormFields; }

    // A raw body replaces any form fields.
    void SetRawBody(std::string body);

    // Wall-clock limits of the transfer itself (the frame clock does not drive libcurl).
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    // Only http and https by default; file URLs (local pictures) must be allowed explicitly, so a
    // URL from outside cannot make a REST call read local files.
    void SetAllowFileUrls(bool allow) { mAllowFileUrls = allow; }
    bool GetAllowFileUrls() const { return mAllowFileUrls; }
    // Bodies above the limit fail the request instead of filling memory.
    void SetMaxBodyBytes(std::size_t bytes) { mMaxBodyBytes = bytes; }
    void SetRedirectPolicy(RedirectPolicy policy) { mRedirectPolicy = policy; }
    RedirectPolicy GetRedirectPolicy() const { return mRedirectPolicy; }
    // A transfer that moves fewer than kMinProgressBytes (sent and received) in a window of this
    // many seconds fails as stalled: a server that never answers or drips its body. Measured on
    // the frame clock (so a fixed-step test counts frames), and a window never ends before a
    // second of real time has passed as well, since a fixed clock may run frames faster than any
    // server answers. Zero turns the check off.
    static constexpr double kDefaultStallSeconds = 10.0;
    static constexpr std::uint64_t kMinProgressBytes = 1024;
    void SetStallSeconds(double seconds) { mStallSeconds = seconds; }
    double GetStallSeconds() const { return mStallSeconds; }

    void SetOnComplete(CompletionCallback callback) { mOnComplete = std::move(callback); }

    // Hands the request to the session; a second call does nothing.
    void Send();
    // Cancels an unfinished transfer: the request ends Aborted and the callback still runs once.
    void Abort();

    WebRequestState GetState() const { return mState; }
    bool IsDone() const;
    // True when a whole response arrived (any status). File URLs answer with status 0.
    bool HasResponse() const { return mState == WebRequestState::Completed; }
    // HTTP status 200 to 299 or 304; a file read that succeeded counts as well.
    bool IsSuccess() const;
    long GetStatusCode() const { return mStatusCode; }
    const std::string& GetStatusMessage() const { return mStatusMessage; }
    const std::string& GetBody() const { return mBody; }
    const Headers& GetResponseHeaders() const { return mResponseHeaders; }
    std::string GetResponseHeader(const std::string& name) const;
    // Why no response arrived; for a response whose status is 400 or above, "HTTP " + status and
    // message. Empty for a successful transfer.
    const std::string& GetError() const { return mError; }
    // Download progress from 0 to 1 (0 while the size is unknown, 1 once done).
    float GetProgress() const;

private:
    friend class NetworkSession;

    // Called by the session while the transfer runs and when it ends (main thread).
    void OnHeaderLine(const char* data, std::size_t size);
    bool OnBodyData(const char* data, std::size_t size);
    void OnProgress(std::int64_t downloadTotal, std::int64_t downloadNow, std::int64_t uploadNow);
    void Finish(WebRequestState state, long statusCode, std::string error);

    HttpMethod mMethod;
    std::string mUrl;
    Headers mRequestHeaders;
    UrlCoding::Fields mFormFields;
    std::string mRawBody;
    bool mHasRawBody = false;
    std::chrono::milliseconds mConnectTimeout{15000};
    std::chrono::milliseconds mTotalTimeout{120000};
    std::size_t mMaxBodyBytes = std::size_t{256} * 1024 * 1024;
    bool mAllowFileUrls = false;
    RedirectPolicy mRedirectPolicy = RedirectPolicy::Any;
    double mStallSeconds = kDefaultStallSeconds;
    // Why the request may not go out (a refused header); it then fails when sent.
    std::string mRefusal;
    // Why the transfer was cut short from inside (a refused redirect, a stall).
    std::string mCutShort;
    int mLastStatus = 0;             // status of the latest response head, interim or redirect ones included
    std::uint64_t mTransferred = 0;  // bytes received (head and body) and sent so far
    std::uint64_t mWindowBytes = 0;  // mTransferred when the current stall window began
    double mWindowStart = 0.0;
    std::chrono::steady_clock::time_point mWindowStartWall;
    CompletionCallback mOnComplete;

    WebRequestState mState = WebRequestState::Created;
    long mStatusCode = 0;
    std::string mStatusMessage;
    std::string mBody;
    Headers mResponseHeaders;
    std::string mError;
    bool mBodyTooLarge = false;
    std::int64_t mDownloadTotal = 0;
    std::int64_t mDownloadNow = 0;
    std::int64_t mUploadNow = 0;
    // Owned by the session while in flight (a CURL easy handle).
    void* mTransfer = nullptr;
};

}  // namespace Quorvane::Engine
