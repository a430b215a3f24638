#pragma once
// The listing server's command line:
//   --db FILE --listen HOST:PORT (--token TOKEN | --token-file FILE) --user-id ID [--seed FILE]
// --token-file keeps the token out of the process list; its first line is the token.

#include <optional>
#include <string>
#include <vector>

namespace Quorvane::Host::Listing {

class ServerOptions
{
public:
    // The options, or none with the problem in `error`.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& arguments, std::string& error);
    static const char* Usage();

    std::string mDatabasePath;
    std::string mHost;
    int mPort = 0;
    std::string mToken;
    std::string mUserId;
    std::string mSeedPath;

private:
    static bool ParseListen(const std::string& text, ServerOptions& options);
    static std::optional<std::string> ReadTokenFile(const std::string& path);
};

}  // namespace Quorvane::Host::Listing
