#pragma once
// The reader's error: text that is not JSON, or JSON whose shape or value types do not fit the
// record being decoded. Decoders throw it; the module's callers catch it at their boundary.

#include <stdexcept>
#include <string>

namespace Quorvane::Engine {

class JsonError : public std::runtime_error
{
public:
    explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Quorvane::Engine
