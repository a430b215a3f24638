/*
 * Checks the life of render targets: when their GPU storage appears and goes, what the active
 * target becomes, how mipmaps count and how a pool reuses targets. Storage is watched through the
 * byte and texture counters of GraphicsStats, compared with values taken at the start of a test.
 * Pixels are read from the active target, or from the screen when there is none.
 */
#include "engine/graphics/RenderTexture.h"

#include <gtest/gtest.h>

#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsStats.h"
#include "engine/graphics/RenderTexturePool.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/GraphicsTestFixture.h"

namespace Quorvane::Engine {
namespace {

using RenderTextureGLTest = TestSupport::GraphicsTestFixture;

TEST_F(RenderTextureGLTest, IsMadeOnFirstUseAndFreedByReleaseAndDestroy)
{
    // Starting values, because other live objects may already count towards the totals.
    std::int64_t gpu = GraphicsStats::GpuBytes();
    std::int64_t textures = GraphicsStats::LiveTextures();
    auto target = std::make_shared<RenderTexture>(64, 32, 24);
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
    ASSERT_TRUE(target->Create());
    // Four bytes a pixel for colour and four for the 24-bit depth buffer: 64 * 32 * 8 = 16384.
    EXPECT_EQ(GraphicsStats::GpuBytes() - gpu, 64 * 32 * 8);  // colour and depth
    target->Release();
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
    // Release frees only the storage, so asking for the framebuffer creates it again. After
    // Destroy the same call gives 0, as checked at the end.
    EXPECT_NE(target->GetFramebuffer(), 0u);  // made anew
    target->Destroy();
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
    EXPECT_EQ(GraphicsStats::LiveTextures(), textures);
    EXPECT_EQ(target->GetFramebuffer(), 0u);
}

TEST_F(RenderTextureGLTest, ActiveTargetFallsBackToTheScreenWhenDestroyed)
{
    auto target = std::make_shared<RenderTexture>(8, 8);
    RenderTexture::SetActive(target.get());
    EXPECT_EQ(RenderTexture::GetActive(), target.get());
    FullScreenPass::Clear(1, 0, 0, 1);
    Texture2D pixels(8, 8, TextureFormat::RGBA32, false);
    pixels.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
    EXPECT_EQ(pixels.GetPixel(4, 4), Color::Red());
    // Destroying the active target must also clear the active pointer, or later draws would go to
    // a freed framebuffer.
    target->Destroy();
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    RenderTexture::SetActive(nullptr);
    FullScreenPass::Clear(0, 0, 1, 1);
    // With no active target the same call reads the lower left 8 x 8 pixels of the screen.
    pixels.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
    EXPECT_EQ(pixels.GetPixel(4, 4), Color::Blue());
}

TEST_F(RenderTextureGLTest, GeneratedMipmapsAreCountedAndSampled)
{
    auto target = std::make_shared<RenderTexture>(16, 16);
    target->SetGenerateMipmaps(true);
    target->SetFilterMode(FilterMode::Trilinear);
    RenderTexture::SetActive(target.get());
    FullScreenPass::Clear(0, 1, 0, 1);
    // Drawing it into a smaller target samples its lower levels.
    RenderTexture small(2, 2);
    // Going from 16 to 2 pixels is a reduction by 8, which is level 3 of the chain. Green there
    // shows that the levels were filled from the cleared image.
    ASSERT_TRUE(FullScreenPass::Draw(target.get(), &small));
    // The levels are 16, 8, 4, 2 and 1 pixels wide: 341 texels of 4 bytes, 1364 bytes in all.
    EXPECT_EQ(target->GetGpuBytes(), 4 * (256 + 64 + 16 + 4 + 1));
    Texture2D pixels(2, 2, TextureFormat::RGBA32, false);
    pixels.ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(pixels.GetPixel(1, 1), Color::Green());
}

TEST_F(RenderTextureGLTest, APoolHandsBackTargetsOfTheAskedSizeAndFreesThemOnTrim)
{
    RenderTexturePool pool;
    std::int64_t gpu = GraphicsStats::GpuBytes();
    std::shared_ptr<RenderTexture> first = pool.Acquire(64, 32);
    // A target without storage is not kept by the pool, so it has to be created before it is given
    // back.
    ASSERT_TRUE(first->Create());
    // Changed on purpose, together with the mipmaps, to see the pool undo both.
    first->SetWrapMode(TextureWrapMode::Repeat);
    first->SetGenerateMipmaps(true);
    pool.GiveBack(first);
    EXPECT_EQ(pool.GetIdleCount(), 1);
    // Another size or a depth buffer is not the same target.
    struct Case
    {
        int width;
        int height;
        int depth;
        bool same;
    };
    // The matching request comes last: the two others must leave the idle target alone, and only
    // the third takes it, which brings the idle count to 0.
    for (const Case& c : {Case{32, 64, 0, false}, Case{64, 32, 24, false}, Case{64, 32, 0, true}})
    {
        std::shared_ptr<RenderTexture> got = pool.Acquire(c.width, c.height, c.depth);
        EXPECT_EQ(got == first, c.same) << c.width << " x " << c.height << " depth " << c.depth;
        if (!c.same)
        {
            got->Destroy();
        }
    }
    ASSERT_EQ(pool.GetIdleCount(), 0);
    // Handed back as a new target starts: clamped, without mipmaps, and no longer drawn into.
    RenderTexture::SetActive(first.get());
    pool.GiveBack(first);
    EXPECT_EQ(first->GetWrapMode(), TextureWrapMode::Clamp);
    EXPECT_FALSE(first->HasMipmaps());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // A destroyed target or one never drawn into is not kept.
    auto destroyed = std::make_shared<RenderTexture>(8, 8);
    destroyed->Create();
    destroyed->Destroy();
    pool.GiveBack(destroyed);
    pool.GiveBack(std::make_shared<RenderTexture>(8, 8));
    // The one idle target is the first; neither of the two just given back was kept.
    EXPECT_EQ(pool.GetIdleCount(), 1);
    pool.Trim();
    EXPECT_EQ(pool.GetIdleCount(), 0);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
}

TEST_F(RenderTextureGLTest, APoolKeepsIdleTargetsWithinItsBudgetOldestFreedFirst)
{
    RenderTexturePool pool;
    // 4096 x 2048 targets of 32 MiB each: a third idle one is over the 64 MiB budget.
    std::vector<std::shared_ptr<RenderTexture>> targets;
    // All three are acquired before any goes back, otherwise the pool would hand out the same
    // target again.
    for (int i = 0; i < 3; ++i)
    {
        targets.push_back(pool.Acquire(4096, 2048));
        ASSERT_TRUE(targets.back()->Create());
    }
    for (const std::shared_ptr<RenderTexture>& target : targets)
    {
        pool.GiveBack(target);
    }
    // The third return would make 96 MiB, so the first one returned is destroyed. The two left
    // fill the budget of 64 MiB exactly, which is still allowed.
    EXPECT_EQ(pool.GetIdleCount(), 2);
    EXPECT_LE(pool.GetIdleBytes(), RenderTexturePool::kIdleBudgetBytes);
    // The vector still holds a reference, so the object can be asked about its state after the
    // pool has let it go.
    EXPECT_TRUE(targets[0]->IsDestroyed());
    EXPECT_FALSE(targets[2]->IsDestroyed());
    // The latest given back is handed out first.
    EXPECT_EQ(pool.Acquire(4096, 2048), targets[2]);
}

}  // namespace
}  // namespace Quorvane::Engine
