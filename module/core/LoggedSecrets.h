#pragma once
// The secrets one holder has learnt (access tokens), kept out of every log line for as long as
// the holder lives: each value is registered with the log, which hides it in every spelling.
// A value given as an object or array registers its text and each string inside. At most
// kMaxKept values are held: beyond that the oldest is forgotten, so that a host sending token
// after token cannot make every log line slower without end.

#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <utility>

#include "engine/json/Json.h"

namespace Quorvane::Module {

class LoggedSecrets
{
public:
    static constexpr std::size_t kMaxKept = 32;

    LoggedSecrets() = default;
    LoggedSecrets(const LoggedSecrets&) = delete;
    LoggedSecrets& operator=(const LoggedSecrets&) = delete;
    ~LoggedSecrets();

    void Add(const std::string& secret);
    void Add(const Quorvane::Engine::Json& secret);

private:
    void AddLeaves(const Quorvane::Engine::Json& value, int depth);

    std::set<std::string> mKnown;
    // Oldest first: each value with its id at the log (0 when it was too short to register).
    std::deque<std::pair<std::string, int>> mKept;
};

}  // namespace Quorvane::Module
