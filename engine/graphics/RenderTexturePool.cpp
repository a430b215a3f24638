#include "engine/graphics/RenderTexturePool.h"

#include <algorithm>

#include "engine/graphics/RenderTexture.h"

namespace Quorvane::Engine {

RenderTexturePool::~RenderTexturePool() { Trim(); }

std::shared_ptr<RenderTexture> RenderTexturePool::Acquire(int width, int height, int depthBits)
{
    auto match = std::find_if(mIdle.rbegin(), mIdle.rend(), [&](const std::shared_ptr<RenderTexture>& idle) {
        return idle->GetWidth() == width && idle->GetHeight() == height &&
               (idle->GetDepthBits() > 0) == (depthBits > 0);
    });
    if (match == mIdle.rend())
    {
        return std::make_shared<RenderTexture>(width, height, depthBits, "Pooled");
    }
    std::shared_ptr<RenderTexture> target = std::move(*match);
    mIdle.erase(std::next(match).base());
    return target;
}

void RenderTexturePool::GiveBack(std::shared_ptr<RenderTexture> target)
{
    if (target == nullptr || target->IsDestroyed() || !target->IsCreated())
    {
        return;
    }
    // An idle target must not stay the one drawn into: what is drawn next goes to the screen,
    // as when a target made for one pass is destroyed.
    if (RenderTexture::GetActive() == target.get())
    {
        RenderTexture::SetActive(nullptr);
    }
    // The next user gets a target as a new one starts: clamped, bilinear, no mipmaps.
    target->SetGenerateMipmaps(false);
    target->SetWrapMode(TextureWrapMode::Clamp);
    target->SetFilterMode(FilterMode::Bilinear);
    mIdle.push_back(std::move(target));
    KeepWithinBudget();
}

void RenderTexturePool::Trim()
{
    for (const std::shared_ptr<RenderTexture>& idle : mIdle)
    {
        idle->Destroy();
    }
    mIdle.clear();
}

std::int64_t RenderTexturePool::GetIdleBytes() const
{
    std::int64_t bytes = 0;
    for (const std::shared_ptr<RenderTexture>& idle : mIdle)
    {
        bytes += idle->GetGpuBytes();
    }
    return bytes;
}

void RenderTexturePool::KeepWithinBudget()
{
    while (!mIdle.empty() && GetIdleBytes() > kIdleBudgetBytes)
    {
        mIdle.front()->Destroy();
        mIdle.erase(mIdle.begin());
    }
}

}  // namespace Quorvane::Engine
