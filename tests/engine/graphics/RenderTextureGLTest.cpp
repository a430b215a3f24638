#include "engine/graphics/RenderTexture.h"

#include <gtest/gtest.h>

#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsStats.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/GraphicsTestFixture.h"

namespace Quorvane::Engine {
namespace {

using RenderTextureGLTest = TestSupport::GraphicsTestFixture;

TEST_F(RenderTextureGLTest, IsMadeOnFirstUseAndFreedByReleaseAndDestroy)
{
    std::int64_t gpu = GraphicsStats::GpuBytes();
    std::int64_t textures = GraphicsStats::LiveTextures();
    auto target = std::make_shared<RenderTexture>(64, 32, 24);
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
    ASSERT_TRUE(target->Create());
    EXPECT_EQ(GraphicsStats::GpuBytes() - gpu, 64 * 32 * 8);  // colour and depth
    target->Release();
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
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
    target->Destroy();
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    RenderTexture::SetActive(nullptr);
    FullScreenPass::Clear(0, 0, 1, 1);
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
    ASSERT_TRUE(FullScreenPass::Draw(target.get(), &small));
    EXPECT_EQ(target->GetGpuBytes(), 4 * (256 + 64 + 16 + 4 + 1));
    Texture2D pixels(2, 2, TextureFormat::RGBA32, false);
    pixels.ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(pixels.GetPixel(1, 1), Color::Green());
}

}  // namespace
}  // namespace Quorvane::Engine
