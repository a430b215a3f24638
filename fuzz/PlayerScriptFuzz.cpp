// The player's script reader: every line is parsed and checked against the known steps before
// anything would run. Nothing is played.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "engine/android/DesktopJavaBridge.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Player.h"
#include "host/player/OutputWriter.h"
#include "host/player/ScriptRunner.h"
#include "host/player/StepRegistry.h"

namespace {

using namespace Quorvane;

// Members are initialised in the order they are declared, not in that of the initialiser list. The
// sink must therefore stay above output, and player, output and bridge above context, which is
// built from them.
struct Harness
{
    Harness()
        : player(std::make_unique<Engine::FixedClock>(1.0 / 60.0)),
          sink(std::fopen("/dev/null", "w")),
          output(sink),
          registry(Host::StepRegistry::Builtin()),
          context{player, output, bridge, "NativeController"}
    {
        Engine::Log::SetStderrEnabled(false);
    }
    Engine::Player player;
    std::FILE* sink;
    Host::OutputWriter output;
    Engine::DesktopJavaBridge bridge;
    Host::StepRegistry registry;
    Host::StepContext context;
};

}  // namespace

// The registry and context are shared by all inputs, while the runner is new each time. The result
// of Load and the error text go unused, since a refused script is an ordinary outcome here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    Host::ScriptRunner runner(harness.registry);
    std::string error;
    runner.Load(script, harness.context, error);
    return 0;
}
