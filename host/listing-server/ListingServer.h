#pragma once
// The listing server's REST routes over a ListingStore: the marker and panorama requests the
// module's APIManager sends, and two read routes for inspection. Every request must carry the
// configured user id and token; a refused request changes nothing. Each request line is logged
// (method, path, status), never a header or a body.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "host/listing-server/ListingStore.h"
#include "host/listing-server/RequestIdentity.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Quorvane::Host::Listing {

class ListingServer
{
public:
    using LogSink = std::function<void(const std::string&)>;

    // The store outlives the server. Without a sink, lines go to standard error.
    ListingServer(ListingStore& store, RequestIdentity identity, LogSink log = nullptr);
    ~ListingServer();
    ListingServer(const ListingServer&) = delete;
    ListingServer& operator=(const ListingServer&) = delete;

    // Binds to host:port (port 0 picks a free one); the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); false when it could not serve at all.
    bool Run();
    // Safe from any thread; Run() returns once the requests in progress are answered.
    void Stop();

private:
    void AddRoutes();
    void CreateMarkers(const httplib::Request& request, httplib::Response& response);
    void UpdateMarkers(const httplib::Request& request, httplib::Response& response);
    void DeleteMarker(const httplib::Request& request, httplib::Response& response);
    void UpdatePanoramas(const httplib::Request& request, httplib::Response& response);
    void ListMarkers(const httplib::Request& request, httplib::Response& response);
    void GetPanorama(const httplib::Request& request, httplib::Response& response);
    // Runs one store call and turns its outcome (or refusal) into the answer.
    void Answer(httplib::Response& response, const std::function<ListingStore::Json()>& work);

    ListingStore& mStore;
    RequestIdentity mIdentity;
    LogSink mLog;
    std::unique_ptr<httplib::Server> mServer;
    // Stop() may come before, during or after Run() starts listening; these settle the race.
    std::atomic<bool> mStopRequested = false;
    std::atomic<bool> mServing = false;
};

}  // namespace Quorvane::Host::Listing
