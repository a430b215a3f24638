#pragma once
// Render targets kept for the next pass of the same size, so that a repeated pass (a rewrite, a
// face split) draws into storage the device has already mapped instead of making and freeing
// megabytes each time. Idle targets are kept up to a byte budget (the oldest go first) and all go
// on Trim. A target handed out belongs to the caller until it is given back.

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorvane::Engine {

class RenderTexture;

class RenderTexturePool
{
public:
    // Idle targets beyond this many bytes are freed when another is given back.
    static constexpr std::int64_t kIdleBudgetBytes = std::int64_t{64} * 1024 * 1024;

    RenderTexturePool() = default;
    RenderTexturePool(const RenderTexturePool&) = delete;
    RenderTexturePool& operator=(const RenderTexturePool&) = delete;
    ~RenderTexturePool();

    // An idle target of this size and depth (its last image still in it), else a new one.
    std::shared_ptr<RenderTexture> Acquire(int width, int height, int depthBits = 0);
    // Takes a target back for later; a destroyed one is dropped.
    void GiveBack(std::shared_ptr<RenderTexture> target);
    // Frees every idle target.
    void Trim();

    int GetIdleCount() const { return static_cast<int>(mIdle.size()); }
    std::int64_t GetIdleBytes() const;

private:
    void KeepWithinBudget();

    std::vector<std::shared_ptr<RenderTexture>> mIdle;  // oldest first
};

}  // namespace Quorvane::Engine
