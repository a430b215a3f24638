/*
 * Starts and stops the server around a test. The constructor fills the store, builds the server on
 * it, binds, and then gives the serving loop to a thread, so the port is known before a test asks
 * for it. The destructor ends that loop and joins the thread. The server's log callback and the
 * test share the log lines, which a mutex guards.
 */
#include "tests/host/listing-server/RunningListingServer.h"

#include <stdexcept>

namespace Quorvane::Tests {

RunningListingServer::RunningListingServer()
{
    mStore = std::make_unique<Host::Listing::ListingStore>(DatabasePath());
    mStore->Seed(nlohmann::ordered_json::parse(R"({
        "buildingsData": {"objectId": "B1"},
        "panoramasData": [
            {"objectId": "P1", "panoramaRotation": {"x": 0.0, "y": 90.0, "z": 0.0}},
            {"objectId": "P2"}
        ],
        "markersData": [
            {"objectId": "seed1", "currentPanoramaId": "P1", "nextPanoramaId": "P2", "type": "point"}
        ]})"));
    mServer = std::make_unique<Host::Listing::ListingServer>(
        *mStore, Host::Listing::RequestIdentity(kUserId, kToken), [this](const std::string& line) {
            std::lock_guard lock(mMutex);
            mLog.push_back(line);
        });
    // Port 0 lets the system choose a free port, which comes back as the result.
    mPort = mServer->Bind("127.0.0.1", 0);
    if (mPort < 0)
    {
        throw std::runtime_error("the listing server cannot bind");
    }
    mThread = std::thread([this] { mServer->Run(); });
}

RunningListingServer::~RunningListingServer()
{
    // Stop comes first, as join waits until Run has returned.
    mServer->Stop();
    mThread.join();
}

std::vector<std::string> RunningListingServer::LogLines() const
{
    std::lock_guard lock(mMutex);
    return mLog;
}

httplib::Client RunningListingServer::Client() const
{
    httplib::Client client("127.0.0.1", mPort);
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(10));
    return client;
}

httplib::Headers RunningListingServer::Identity(const std::string& userId, const std::string& token)
{
    httplib::Headers headers;
    // An empty argument leaves its header out, so a test can send an incomplete identity.
    if (!userId.empty())
    {
        headers.emplace("Quorvane-User-Id", userId);
    }
    if (!token.empty())
    {
        headers.emplace("Quorvane-Token", token);
    }
    headers.emplace("Quorvane-Token-Type", "Bearer");
    return headers;
}

}  // namespace Quorvane::Tests
