#pragma once
// A listing server for one test: a store in a temporary folder, seeded with two panoramas, serving
// on 127.0.0.1 and a free port from its own thread until the test ends. Its log lines are kept.

#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/listing-server/ListingServer.h"
#include "host/listing-server/ListingStore.h"
#include "tests/support/TempFolder.h"

namespace Quorvane::Tests {

class RunningListingServer
{
public:
    static constexpr const char* kUserId = "user-7";
    static constexpr const char* kToken = "tok-SECRET-123";

    RunningListingServer();
    ~RunningListingServer();

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    int Port() const { return mPort; }
    Host::Listing::ListingStore& Store() { return *mStore; }
    std::string DatabasePath() const { return (mFolder.Path() / "listing.db").string(); }
    std::vector<std::string> LogLines() const;

    // A client that sends the right identity headers (or the given ones).
    httplib::Client Client() const;
    static httplib::Headers Identity(const std::string& userId = kUserId, const std::string& token = kToken);
    // The "serverInfo" a host's request gives the module for a server at `url`.
    static nlohmann::ordered_json ServerInfo(const std::string& url, const std::string& token = kToken)
    {
        return {{"Quorvane-User-Id", kUserId},
                {"Quorvane-Token", token},
                {"Quorvane-Token-Type", "Bearer"},
                {"url", url}};
    }

private:
    TempFolder mFolder;
    std::unique_ptr<Host::Listing::ListingStore> mStore;
    std::unique_ptr<Host::Listing::ListingServer> mServer;
    std::thread mThread;
    int mPort = -1;
    mutable std::mutex mMutex;
    std::vector<std::string> mLog;
};

}  // namespace Quorvane::Tests
