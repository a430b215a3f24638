#pragma once
// The running player's transfer engine behind WebRequest (its Runtime owns it): one libcurl multi
// handle, driven by Poll(), which the frame loop calls once per frame on the main thread. Poll() advances
// every transfer as far as it can without blocking, then completes the finished ones (state, status,
// callbacks). The session owns in-flight requests; callbacks therefore run even when the sender let go.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorvane::Engine {

class Runtime;
class WebRequest;

class NetworkSession
{
public:
    // The running player's session (made on first use).
    static NetworkSession& Instance();

    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;

    // Advances all transfers and completes the finished ones. Call once per frame.
    void Poll();

    // When set, Poll() may wait up to this long for network activity while transfers are in
    // flight. Zero (the default) never waits; a fixed-step clock uses a small value so that a
    // frame is not over before a local server had a chance to answer.
    void SetPollWait(std::chrono::milliseconds wait) { mPollWait = wait; }

    // Extra certificate authorities (a PEM file) trusted instead of the system store; empty
    // means the system store. Peer and host verification are always on.
    void SetCaFile(std::string path) { mCaFile = std::move(path); }
    const std::string& GetCaFile() const { return mCaFile; }

    std::size_t GetActiveCount() const { return mActive.size() + mRefused.size(); }
    // Cancels every transfer in flight (tests, shutdown); their callbacks run with Aborted.
    void AbortAll();
    // Cancels every transfer in flight without calling anyone (the frame loop shutting down:
    // the objects the callbacks would reach are gone).
    void DiscardAll();

private:
    friend class WebRequest;
    friend class Runtime;

    NetworkSession();
    ~NetworkSession();

    void Start(const std::shared_ptr<WebRequest>& request);
    // Fails a request that may not go out, at the next Poll (never inside the sender's call).
    void FailLater(const std::shared_ptr<WebRequest>& request, std::string error);
    // Cuts short the transfers that made no progress for their stall time.
    void CutStalled();
    // False when the redirect a response head names leaves the request's origin (and the request
    // only follows redirects within it); `location` is the header's value.
    static bool RedirectAllowed(WebRequest& request, void* easy, const std::string& location);
    void Abort(WebRequest& request);
    void CompleteFinished();

    // libcurl callbacks; user is the WebRequest of the transfer.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user);
    static int OnTransferInfo(void* user, std::int64_t downloadTotal, std::int64_t downloadNow, std::int64_t,
                              std::int64_t);

    void* mMulti = nullptr;
    std::chrono::milliseconds mPollWait{0};
    std::string mCaFile;
    std::unordered_map<void*, std::shared_ptr<WebRequest>> mActive;
    std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> mRefused;
};

}  // namespace Quorvane::Engine
