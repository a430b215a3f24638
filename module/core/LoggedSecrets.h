#pragma once
// The secrets one holder has learnt (access tokens), kept out of every log line for as long as
// the holder lives: each value is registered with the log, which hides it in every spelling.
// A value given as an object or array registers its text and each string inside.

#include <set>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Quorvane::Module {

class LoggedSecrets
{
public:
    LoggedSecrets() = default;
    LoggedSecrets(const LoggedSecrets&) = delete;
    LoggedSecrets& operator=(const LoggedSecrets&) = delete;
    ~LoggedSecrets();

    void Add(const std::string& secret);
    void Add(const Quorvane::Engine::Json& secret);

private:
    void AddLeaves(const Quorvane::Engine::Json& value, int depth);

    std::set<std::string> mKnown;
    std::vector<int> mIds;
};

}  // namespace Quorvane::Module
