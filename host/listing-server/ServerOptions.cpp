/*
 * Turns the argument list into a filled options object or a single error text. Parse first
 * collects the raw values, then checks the required ones, splits the listen address with
 * ParseListen and settles the token, reading it through ReadTokenFile when a file is named. The
 * first problem ends the parse.
 */
#include "host/listing-server/ServerOptions.h"

#include <charconv>
#include <fstream>

namespace Quorvane::Host::Listing {

const char* ServerOptions::Usage()
{
    return "usage: quorvane-listing-server --db FILE --listen HOST:PORT (--token TOKEN | --token-file FILE) "
           "--user-id ID [--seed FILE]";
}

bool ServerOptions::ParseListen(const std::string& text, ServerOptions& options)
{
    // The last colon separates the port, so an IPv6 address keeps its own: "[::1]:8080" splits
    // into "[::1]" and "8080".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
    {
        return false;
    }
    std::string host = text.substr(0, colon);
    // The brackets only mark off an IPv6 address and are dropped, giving "::1"; an empty pair "[]"
    // is left as it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    {
        host = host.substr(1, host.size() - 2);
    }
    const std::string port = text.substr(colon + 1);
    int value = -1;
    const auto [end, status] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The end check refuses trailing characters, as in "80a", and the range check refuses "-1",
    // which from_chars parses without complaint. Port 0 passes.
    if (status != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535)
    {
        return false;
    }
    options.mHost = host;
    options.mPort = value;
    return true;
}

std::optional<std::string> ServerOptions::ReadTokenFile(const std::string& path)
{
    std::ifstream file(path);
    std::string token;
    // An empty file fails here, while a blank first line succeeds with an empty token that Parse
    // refuses later.
    if (!file || !std::getline(file, token))
    {
        return std::nullopt;
    }
    // getline removes only the newline, so a file with CRLF line ends would otherwise leave a
    // carriage return in the token.
    if (!token.empty() && token.back() == '\r')
    {
        token.pop_back();
    }
    return token;
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& arguments,
                                                  std::string& error)
{
    ServerOptions options;
    std::string listen;
    std::string tokenFile;
    // Records that the option appeared, which the token's text cannot show when its value is
    // empty.
    bool tokenGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& name = arguments[i];
        std::string* target = name == "--db"           ? &options.mDatabasePath
                              : name == "--listen"     ? &listen
                              : name == "--token"      ? &options.mToken
                              : name == "--token-file" ? &tokenFile
                              : name == "--user-id"    ? &options.mUserId
                              : name == "--seed"       ? &options.mSeedPath
                                                       : nullptr;
        if (target == nullptr)
        {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 == arguments.size())
        {
            error = name + " needs a value";
            return std::nullopt;
        }
        tokenGiven = tokenGiven || name == "--token";
        *target = arguments[++i];
    }
    if (options.mDatabasePath.empty() || listen.empty() || options.mUserId.empty())
    {
        error = "--db, --listen and --user-id are required";
        return std::nullopt;
    }
    if (!ParseListen(listen, options))
    {
        error = "--listen takes HOST:PORT with a port from 0 to 65535";
        return std::nullopt;
    }
    // The two sides are equal when both sources are given or neither is, so one test refuses both
    // cases. An empty file name counts as not given.
    if (tokenGiven == !tokenFile.empty())
    {
        error = "give exactly one of --token and --token-file";
        return std::nullopt;
    }
    if (!tokenFile.empty())
    {
        std::optional<std::string> token = ReadTokenFile(tokenFile);
        if (!token)
        {
            error = "cannot read the token file " + tokenFile;
            return std::nullopt;
        }
        options.mToken = std::move(*token);
    }
    if (options.mToken.empty())
    {
        error = "the token is empty";
        return std::nullopt;
    }
    return options;
}

}  // namespace Quorvane::Host::Listing
