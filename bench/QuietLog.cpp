// Benchmarks measure; the module's log lines would only drown the table on the terminal.

#include "engine/runtime/Log.h"

namespace {

const bool kLogQuiet = [] {
    Quorvane::Engine::Log::SetStderrEnabled(false);
    return true;
}();

}  // namespace
