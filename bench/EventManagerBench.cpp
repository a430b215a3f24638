// Cost of queued delivery on the event bus, per command and per listener, against the raw cost of
// one std::function call.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Player.h"
#include "module/core/EventManager.h"

using namespace Quorvane;
using Module::EventRelative::BaseEvent;
using Module::EventRelative::EventDelegate;
using Module::EventRelative::EventManager;

namespace {

class BenchCommand : public BaseEvent
{
};

// The listener does almost nothing, so the figures show the cost of delivery; DoNotOptimize keeps
// the increment from being removed.
struct Counter
{
    long long count = 0;
    void OnCommand(const BenchCommand&) { benchmark::DoNotOptimize(++count); }
};

// Each iteration queues 256 commands and runs one player step, both inside the timing. The
// argument is the number of listeners.
void QueuedDelivery(benchmark::State& state)
{
    const int listeners = static_cast<int>(state.range(0));
    const int perFrame = 256;
    Engine::Player player;
    EventManager* bus = EventManager::Instance();
    // Sized in full before any address is taken, since the delegates hold pointers to the elements
    // and a reallocation would leave them dangling.
    std::vector<Counter> counters(static_cast<std::size_t>(listeners));
    for (Counter& counter : counters)
    {
        bus->AddListener(EventDelegate<BenchCommand>(&counter, &Counter::OnCommand));
    }
    // One shared command is queued over and over, which keeps its allocation out of the loop.
    auto command = std::make_shared<BenchCommand>();
    player.Step();
    for (auto _ : state)
    {
        for (int i = 0; i < perFrame; ++i)
        {
            bus->QueueEvent(command);
        }
        player.Step();
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
    // Deliveries are commands times listeners: 8 listeners make 2048 per iteration. A rate
    // inverted is the time for one delivery, with the rest of the step included.
    state.counters["ns_per_delivery"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * perFrame * listeners,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(QueuedDelivery)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void StdFunctionCall(benchmark::State& state)
{
    Counter counter;
    BenchCommand command;
    std::function<void(const BenchCommand&)> call = [&counter](const BenchCommand& c) {
        counter.OnCommand(c);
    };
    // Makes the compiler treat the wrapper as unknown, so the loop keeps a real indirect call.
    benchmark::DoNotOptimize(call);
    for (auto _ : state)
    {
        call(command);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdFunctionCall);

}  // namespace
