/*
 * Runs an httplib server on its own thread and sends each GET, POST, PUT and DELETE through one
 * handler to the routes a test registered. On plain HTTP, RecordingServer reads through a
 * RecordingStream, and the handler parses the request head from those raw bytes; on HTTPS it uses
 * the head httplib parsed. Dispatch records the request, picks the route and produces the reply.
 * mMutex guards the routes, the recorded requests and mStopping, and mReleased wakes hanging and
 * dripping replies when Stop() sets that flag.
 */
#include "tests/support/TestHttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <stdexcept>
#include <thread>

namespace Quorvane::Tests {

namespace {

// The limit applies to each single wait for the socket, not to a whole request.
constexpr int kIoWaitMs = 5000;

// A socket stream that keeps a copy of every byte it reads, so the request head can be seen
// exactly as the client wrote it (the server library keeps headers sorted by name).
class RecordingStream : public httplib::Stream
{
public:
    explicit RecordingStream(socket_t socket) : mSocket(socket) {}

    bool is_readable() const override { return Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }

    ssize_t read(char* data, size_t size) override
    {
        if (!is_readable())
        {
            return -1;
        }
        const ssize_t count = ::recv(mSocket, data, size, 0);
        if (count > 0)
        {
            // Only bytes really received are kept; 0 (the peer closed) and -1 (an error) add
            // nothing.
            mRaw.append(data, static_cast<size_t>(count));
        }
        return count;
    }

    ssize_t write(const char* data, size_t size) override
    {
        if (!is_writable())
        {
            return -1;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the whole test process, for example after a client timeout.
        return ::send(mSocket, data, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        Address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        Address(::getsockname, ip, port);
    }
    socket_t socket() const override { return mSocket; }

    const std::string& Raw() const { return mRaw; }

private:
    bool Wait(short events) const
    {
        pollfd descriptor{mSocket, events, 0};
        // A timeout (0) and a poll error (-1) both count as not ready.
        return ::poll(&descriptor, 1, kIoWaitMs) > 0;
    }

    // Serves both getpeername and getsockname, which take the same arguments. If the query fails,
    // ip and port keep the values the caller passed in.
    template <typename Query>
    void Address(Query query, std::string& ip, int& port) const
    {
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        if (query(mSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        {
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
            ip = text;
            port = ntohs(address.sin_port);
        }
    }

    socket_t mSocket;
    std::string mRaw;
};

// Links the connection being processed to the request handler, which runs on the same thread.
// Being thread-local, it keeps parallel connections apart; it stays null on the HTTPS server,
// which does not use RecordingServer.
thread_local const RecordingStream* tCurrentStream = nullptr;

class RecordingServer : public httplib::Server
{
private:
    bool process_and_close_socket(socket_t socket) override
    {
        RecordingStream stream(socket);
        tCurrentStream = &stream;
        bool closed = false;
        // One request per connection keeps the recording of each request apart.
        const bool ok = process_request(stream, true, closed, [](httplib::Request&) {});
        // The stream lives on this function's stack, so the pointer is cleared before it dangles.
        tCurrentStream = nullptr;
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return ok;
    }
};

std::string Trim(const std::string& text)
{
    // Text made only of blanks has no first character to keep and gives an empty string.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
    {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Splits the raw request head into its request line parts and the headers in order.
void ParseHead(const std::string& raw, RecordedRequest& request)
{
    const size_t headEnd = raw.find("\r\n\r\n");
    const std::string head = raw.substr(0, headEnd);
    size_t start = 0;
    bool first = true;
    // For "GET /a?b=1 HTTP/1.1", CRLF, "Host: x" the head has 28 characters: the first line ends
    // at 19 and start becomes 21, the second ends at 28 and start becomes 30, which ends the loop.
    while (start <= head.size())
    {
        size_t end = head.find("\r\n", start);
        if (end == std::string::npos)
        {
            end = head.size();
        }
        const std::string line = head.substr(start, end - start);
        if (first)
        {
            const size_t space = line.find(' ');
            const size_t second = line.find(' ', space + 1);
            request.method = line.substr(0, space);
            // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from position 4
            // give "/a?b=1".
            request.target = line.substr(space + 1, second - space - 1);
            first = false;
        }
        else if (const size_t colon = line.find(':'); colon != std::string::npos)
        {
            request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        }
        start = end + 2;
    }
}

}  // namespace

// Ignores case and returns the first match; a missing header and one with an empty value both give
// an empty string.
std::string RecordedRequest::Header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
    {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
        {
            return value;
        }
    }
    return {};
}

std::vector<std::string> RecordedRequest::HeaderNames() const
{
    std::vector<std::string> names;
    for (const auto& header : headers)
    {
        names.push_back(header.first);
    }
    return names;
}

class TestHttpServer::Impl
{
public:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
};

TestHttpServer::TestHttpServer() : mImpl(std::make_unique<Impl>())
{
    mImpl->server = std::make_unique<RecordingServer>();
    Start();
}

TestHttpServer::TestHttpServer(const Tls& tls) : mImpl(std::make_unique<Impl>()), mTls(true)
{
    mImpl->server = std::make_unique<httplib::SSLServer>(tls.certificateFile.c_str(), tls.keyFile.c_str());
    // Checked before Start(), so the exception leaves no running thread behind.
    if (!mImpl->server->is_valid())
    {
        throw std::runtime_error("TestHttpServer: certificate or key not usable");
    }
    Start();
}

TestHttpServer::~TestHttpServer() { Stop(); }

void TestHttpServer::Start()
{
    const auto handler = [this](const httplib::Request& in, httplib::Response& out) {
        RecordedRequest request;
        if (tCurrentStream != nullptr)
        {
            ParseHead(tCurrentStream->Raw(), request);
        }
        else
        {
            request.method = in.method;
            request.target = in.target;
            for (const auto& header : in.headers)
            {
                request.headers.push_back(header);
            }
        }
        request.body = in.body;
        const TestReply reply = Dispatch(request);
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers)
        {
            out.set_header(name, value);
        }
        if (reply.dripMilliseconds <= 0)
        {
            out.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        // The provider is called with a growing offset and sends one byte each time: "abc" with 10
        // ms takes three calls and about 30 ms. It captures the reply by value because it runs
        // after this handler has returned.
        out.set_content_provider(
            reply.body.size(), reply.contentType.c_str(),
            [this, reply](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                std::unique_lock lock(mMutex);
                if (mReleased.wait_for(lock, std::chrono::milliseconds(reply.dripMilliseconds),
                                       [this] { return mStopping; }))
                {
                    // Returning false breaks off the response, so Stop() need not wait for the
                    // remaining bytes.
                    return false;
                }
                // Released before writing, so a slow client does not block other requests or the
                // test on mMutex.
                lock.unlock();
                sink.write(reply.body.data() + offset, 1);
                return true;
            });
    };
    httplib::Server& server = *mImpl->server;
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.set_keep_alive_max_count(1);
    // Binding happens here rather than on the server thread, so mPort is known before the
    // constructor returns.
    mPort = server.bind_to_any_port("127.0.0.1");
    if (mPort <= 0)
    {
        throw std::runtime_error("TestHttpServer: no free port on 127.0.0.1");
    }
    mImpl->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() only reaches a server that is already accepting.
    while (!server.is_running())
    {
        std::this_thread::yield();
    }
}

// The first call does the work; later ones, including the destructor's, return at once. mStopping
// is not reset, so a stopped server cannot be started again.
void TestHttpServer::Stop()
{
    {
        std::lock_guard lock(mMutex);
        if (mStopping)
        {
            return;
        }
        // Set under the mutex, so a waiter cannot test the flag, miss the notification and then
        // sleep on.
        mStopping = true;
    }
    // Waiting handlers are woken before the join, which could not finish while they were still
    // blocked.
    mReleased.notify_all();
    mImpl->server->stop();
    if (mImpl->thread.joinable())
    {
        mImpl->thread.join();
    }
}

std::string TestHttpServer::BaseUrl() const
{
    return std::string(mTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort);
}

// Routes are tried in the order they were added and the first match wins, so an early "*" hides
// later routes for the same method.
void TestHttpServer::On(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(mMutex);
    mRoutes.push_back({method, path, std::move(handler), false});
}

void TestHttpServer::Hang(const std::string& method, const std::string& path)
{
    std::lock_guard lock(mMutex);
    mRoutes.push_back({method, path, nullptr, true});
}

std::vector<RecordedRequest> TestHttpServer::Requests() const
{
    std::lock_guard lock(mMutex);
    return mRequests;
}

std::size_t TestHttpServer::RequestCount() const
{
    std::lock_guard lock(mMutex);
    return mRequests.size();
}

void TestHttpServer::ClearRequests()
{
    std::lock_guard lock(mMutex);
    mRequests.clear();
}

TestReply TestHttpServer::Dispatch(const RecordedRequest& request)
{
    // "/a?b=1" gives "/a"; without a question mark, find returns npos and the whole target is
    // kept.
    const std::string path = request.target.substr(0, request.target.find('?'));
    std::unique_lock lock(mMutex);
    // Recorded before the routes are searched, so hanging and unmatched requests are counted too.
    mRequests.push_back(request);
    for (const Route& route : mRoutes)
    {
        if (route.method != request.method || (route.path != "*" && route.path != path))
        {
            continue;
        }
        if (route.hang)
        {
            // The wait gives up the mutex while it blocks, so other requests and the test's
            // queries still get through.
            mReleased.wait(lock, [this] { return mStopping; });
            return {503, "stopped"};
        }
        // The handler is copied and the lock released before the call: it may then use Requests()
        // or On() without deadlock, and a route added meanwhile cannot invalidate it by moving the
        // vector's elements.
        Handler handler = route.handler;
        lock.unlock();
        return handler(request);
    }
    return {404, "no route"};
}

}  // namespace Quorvane::Tests
