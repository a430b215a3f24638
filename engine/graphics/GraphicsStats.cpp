/*
 * Keeps process-wide tallies that threads can add to and read without a lock. Each counter is
 * atomic on its own, so two reads in a row do not form one snapshot. A negative amount takes away,
 * and no floor stops a tally at zero.
 */
#include "engine/graphics/GraphicsStats.h"

#include <atomic>

namespace Quorvane::Engine {

namespace {
std::atomic<std::int64_t> gLiveTextures{0};
std::atomic<std::int64_t> gGpuBytes{0};
std::atomic<std::int64_t> gCpuBytes{0};
std::atomic<std::int64_t> gLiveMaterials{0};
}  // namespace

std::int64_t GraphicsStats::LiveTextures() { return gLiveTextures.load(); }
std::int64_t GraphicsStats::GpuBytes() { return gGpuBytes.load(); }
std::int64_t GraphicsStats::CpuBytes() { return gCpuBytes.load(); }
void GraphicsStats::AddTexture(int count) { gLiveTextures.fetch_add(count); }
void GraphicsStats::AddGpuBytes(std::int64_t bytes) { gGpuBytes.fetch_add(bytes); }
std::int64_t GraphicsStats::LiveMaterials() { return gLiveMaterials.load(); }
void GraphicsStats::AddMaterial(int count) { gLiveMaterials.fetch_add(count); }
void GraphicsStats::AddCpuBytes(std::int64_t bytes) { gCpuBytes.fetch_add(bytes); }

}  // namespace Quorvane::Engine
