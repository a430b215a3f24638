// One frame with 10,000 counting components, updated by their own engine callbacks
// (ExampleEngineUpdate) against the update manager's one loop (ExampleUpdateManagerUpdate).
// An empty frame is the baseline both include.

#include <benchmark/benchmark.h>

#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "module/utility/ExampleEngineUpdate.h"
#include "module/utility/ExampleUpdateManagerUpdate.h"

using Quorvane::Engine::Player;

namespace {

constexpr int kObjects = 10000;

template <typename T>
void Frame(benchmark::State& state)
{
    Player player;
    for (int i = 0; i < kObjects; ++i)
    {
        player.GetScene().CreateObject("Counter")->AddComponent<T>();
    }
    player.Step();  // Start
    for (auto _ : state)
    {
        player.Step();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void EmptyFrame(benchmark::State& state)
{
    Player player;
    for (auto _ : state)
    {
        player.Step();
    }
}
BENCHMARK(EmptyFrame);

void EngineCallbacks(benchmark::State& state) { Frame<ExampleEngineUpdate>(state); }
BENCHMARK(EngineCallbacks)->Unit(benchmark::kMicrosecond);

void UpdateManagerLoop(benchmark::State& state) { Frame<ExampleUpdateManagerUpdate>(state); }
BENCHMARK(UpdateManagerLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
