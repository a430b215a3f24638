// quorvane-listing-server: a reference listing server for the module's marker editor. See
// ServerOptions.h for the command line; the first line on standard output names the address it
// listens on; SIGTERM or SIGINT stop it after the requests in progress are answered.

#include <signal.h>

#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "host/listing-server/ListingServer.h"
#include "host/listing-server/ListingStore.h"
#include "host/listing-server/ServerOptions.h"

using Quorvane::Host::Listing::ListingServer;
using Quorvane::Host::Listing::ListingStore;
using Quorvane::Host::Listing::RequestIdentity;
using Quorvane::Host::Listing::ServerOptions;

namespace {

constexpr int kUsageError = 2;
constexpr int kStartError = 1;

void Seed(ListingStore& store, const std::string& path)
{
    std::ifstream file(path);
    if (!file)
    {
        throw std::runtime_error("cannot read the seed file " + path);
    }
    store.Seed(ListingStore::Json::parse(file));
}

std::string UrlHost(const std::string& host)
{
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::optional<ServerOptions> options =
        ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options)
    {
        std::cerr << "quorvane-listing-server: " << error << "\n" << ServerOptions::Usage() << std::endl;
        return kUsageError;
    }

    // The stop signals are taken by one thread with sigwait, so they never interrupt a request.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Only sent by main itself, to wake the stop thread when the server ended on its own.
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try
    {
        ListingStore store(options->mDatabasePath);
        if (!options->mSeedPath.empty())
        {
            Seed(store, options->mSeedPath);
        }
        ListingServer server(store, RequestIdentity(options->mUserId, options->mToken));
        const int port = server.Bind(options->mHost, options->mPort);
        if (port < 0)
        {
            std::cerr << "quorvane-listing-server: cannot listen on " << options->mHost << ":"
                      << options->mPort << std::endl;
            return kStartError;
        }

        std::mutex mutex;
        bool done = false;
        std::thread stopper([&] {
            for (;;)
            {
                int signal = 0;
                sigwait(&stopSignals, &signal);
                std::unique_lock lock(mutex);
                if (done)
                {
                    return;
                }
                if (signal == SIGUSR1)
                {
                    continue;  // only main's own wake-up counts
                }
                lock.unlock();
                server.Stop();
                return;
            }
        });

        std::cout << R"({"listening": "http://)" << UrlHost(options->mHost) << ":" << port << "\"}"
                  << std::endl;
        const bool served = server.Run();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        pthread_kill(stopper.native_handle(), SIGUSR1);
        stopper.join();
        std::cerr << "[ListingServer] Stopped" << std::endl;
        return served ? 0 : kStartError;
    }
    catch (const std::exception& exception)
    {
        std::cerr << "quorvane-listing-server: " << exception.what() << std::endl;
        return kStartError;
    }
}
