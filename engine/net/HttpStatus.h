#pragma once
// Standard reason phrases for HTTP status codes, used when an answer carries none (HTTP/2).

#include <string>

namespace Quorvane::Engine {

class HttpStatus
{
public:
    static std::string ReasonPhrase(long code);
};

}  // namespace Quorvane::Engine
