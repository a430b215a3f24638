#pragma once
// Counts of live textures and materials and the bytes textures hold on the GPU and the CPU, so
// that tests and benchmarks can show that a piece of work frees what it made.

#include <cstdint>

namespace Quorvane::Engine {

class GraphicsStats
{
public:
    // Textures (2D and render) constructed and not yet destroyed.
    static std::int64_t LiveTextures();
    // Bytes of GPU storage held by live textures (all mipmap levels, depth buffers).
    static std::int64_t GpuBytes();
    // Bytes of CPU pixel copies held by 2D textures.
    static std::int64_t CpuBytes();
    // Materials constructed and not yet gone.
    static std::int64_t LiveMaterials();

    static void AddTexture(int count);
    static void AddGpuBytes(std::int64_t bytes);
    static void AddCpuBytes(std::int64_t bytes);
    static void AddMaterial(int count);
};

}  // namespace Quorvane::Engine
