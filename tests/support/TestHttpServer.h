#pragma once
// An in-process HTTP (or HTTPS) server on 127.0.0.1 and a free port, for tests of the network
// code. It records every request as it came over the wire (method, target, headers in order,
// body) and answers through handlers the test registers. A "hanging" route never answers until
// the server is stopped, so a test can prove a client timeout without waiting for it.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Quorvane::Tests {

struct RecordedRequest
{
    std::string method;
    std::string target;                                        // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;  // in wire order
    std::string body;

    std::string Header(const std::string& name) const;
    // The header names in wire order, for order checks.
    std::vector<std::string> HeaderNames() const;
};

struct TestReply
{
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    // When set, the body goes out one byte every this many milliseconds (a dripping server),
    // until it is all sent or the server stops.
    int dripMilliseconds = 0;
};

class TestHttpServer
{
public:
    using Handler = std::function<TestReply(const RecordedRequest&)>;

    struct Tls
    {
        std::string certificateFile;
        std::string keyFile;
    };

    // Plain HTTP with exact wire recording.
    TestHttpServer();
    // HTTPS with the given certificate (headers are then recorded in name order).
    explicit TestHttpServer(const Tls& tls);
    ~TestHttpServer();

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return mPort; }
    // "http://127.0.0.1:<port>" (or https).
    std::string BaseUrl() const;

    // Handlers match a method and an exact path (query ignored); the path "*" matches any path.
    // Requests nothing matches get 404.
    void On(const std::string& method, const std::string& path, Handler handler);
    // Requests to this route are recorded and then held without an answer until Stop().
    void Hang(const std::string& method, const std::string& path);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    void ClearRequests();

    // Releases hanging requests and stops listening; the destructor does it too.
    void Stop();

private:
    struct Route
    {
        std::string method;
        std::string path;
        Handler handler;
        bool hang = false;
    };
    class Impl;

    TestReply Dispatch(const RecordedRequest& request);
    void Start();

    std::unique_ptr<Impl> mImpl;
    int mPort = 0;
    bool mTls = false;

    mutable std::mutex mMutex;
    std::condition_variable mReleased;
    bool mStopping = false;
    std::vector<Route> mRoutes;
    std::vector<RecordedRequest> mRequests;
};

}  // namespace Quorvane::Tests
