/*
 * Exercises Texture2D end to end: pixels are set in a CPU copy, Apply uploads them, and once that
 * copy is dropped reads come back from the GPU. Tests that pass true as Apply's second argument,
 * or that load an image, therefore check what the GPU holds. A full-screen draw leaves its target
 * active, and ReadPixels copies from the active target, so the draw has to come first. The memory
 * test compares GraphicsStats with values taken at its start, because those counters are shared by
 * all textures.
 */
#include "engine/graphics/Texture2D.h"

#include <utility>

#include <gtest/gtest.h>

#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsStats.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/runtime/Contract.h"
#include "tests/support/GraphicsTestFixture.h"

namespace Quorvane::Engine {
namespace {

using Texture2DGLTest = TestSupport::GraphicsTestFixture;

// The alphas 255, 64, 0 and 253 differ, so lost or swapped alpha shows up. The third sample has
// alpha 0 but keeps its colour, which premultiplying would wipe out, and the last has four
// neighbouring values that reveal swapped channels or rounding by one step.
const Color kSamples[] = {Color::FromBytes(255, 0, 0, 255), Color::FromBytes(0, 128, 0, 64),
                          Color::FromBytes(10, 20, 30, 0), Color::FromBytes(250, 251, 252, 253)};

TEST_F(Texture2DGLTest, PixelsSurviveUploadAndReadBackInEveryFormat)
{
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::ARGB32})
    {
        // At width 3 an RGB24 row takes 9 bytes, which is not a multiple of 4. GL assumes rows
        // aligned to 4 bytes unless told otherwise, so a wrong alignment would spoil the second
        // row.
        Texture2D texture(3, 2, format, false);
        for (int i = 0; i < 4; ++i)
        {
            // Samples 0 to 2 fill row 0 and sample 3 lands at (0, 1), so both rows are covered.
            // The two pixels left over are never set and never checked.
            texture.SetPixel(i % 3, i / 3, kSamples[i]);
        }
        // Dropping the CPU copy forces the next read to come back from the GPU.
        texture.Apply(false, true);
        EXPECT_FALSE(texture.HasCpuCopy());
        for (int i = 0; i < 4; ++i)
        {
            Color expected = kSamples[i];
            // RGB24 stores no alpha and reads back opaque: the sample with alpha 64 returns with
            // alpha 1.0.
            if (format == TextureFormat::RGB24)
            {
                expected.a = 1.0f;
            }
            EXPECT_EQ(texture.GetPixel(i % 3, i / 3), expected) << static_cast<int>(format) << " pixel " << i;
        }
    }
}

TEST_F(Texture2DGLTest, ArgbTexturesSampleAsTheirColours)
{
    Texture2D texture(1, 1, TextureFormat::ARGB32, false);
    // If the channels A, R, G, B were sampled as though they were R, G, B, A, this orange would
    // come out as (255, 255, 128, 0), so a missing reorder cannot pass.
    texture.SetPixel(0, 0, Color::FromBytes(255, 128, 0, 255));
    texture.Apply();
    RenderTexture target(4, 4);
    ASSERT_TRUE(FullScreenPass::Draw(&texture, &target));
    Texture2D readBack(4, 4, TextureFormat::RGBA32, false);
    readBack.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
    EXPECT_EQ(readBack.GetPixel(2, 2), Color::FromBytes(255, 128, 0, 255));
}

TEST_F(Texture2DGLTest, LoadImageTakesThePicturesSizeAndDropsTheCpuCopy)
{
    // All zero means transparent black; only row 19 gets colour. Rows count from the bottom, so
    // for x = 5 the blue byte is at (19 * 40 + 5) * 4 + 2 = 3062.
    std::vector<std::uint8_t> pixels(std::size_t{40} * 20 * 4, 0);
    for (int x = 0; x < 40; ++x)
    {
        pixels[(19 * 40 + x) * 4 + 2] = 255;  // top row blue
        pixels[(19 * 40 + x) * 4 + 3] = 255;
    }
    auto png = ImageCodec::EncodePng(pixels.data(), 40, 20, TextureFormat::RGBA32);
    // Size and format both differ from the encoded picture: loading replaces the size but keeps
    // ARGB32.
    Texture2D texture(2, 2, TextureFormat::ARGB32, false);
    ASSERT_TRUE(texture.LoadImage(png));
    EXPECT_EQ(texture.GetWidth(), 40);
    EXPECT_EQ(texture.GetHeight(), 20);
    EXPECT_EQ(texture.GetFormat(), TextureFormat::ARGB32);
    EXPECT_FALSE(texture.HasCpuCopy());
    // Exactly 3200 bytes, which leaves no room for smaller mip levels.
    EXPECT_EQ(texture.GetGpuBytes(), 40 * 20 * 4);
    // Row 19 must still be the blue one, so encoder, loader and GPU read-back have to agree on
    // which way up the rows run.
    EXPECT_EQ(texture.GetPixel(5, 19), Color::Blue());
    EXPECT_EQ(texture.GetPixel(5, 0), Color::Clear());
}

TEST_F(Texture2DGLTest, FailedLoadLeavesTheTextureAsItWas)
{
    Texture2D texture(2, 2, TextureFormat::RGBA32, false);
    texture.Fill(Color::Red());
    texture.Apply();
    const std::uint8_t garbage[] = {0xff, 0xd8, 0xff, 0x00, 0x13};
    std::string error;
    EXPECT_FALSE(texture.LoadImage(garbage, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(texture.GetWidth(), 2);
    // Checks the contents as well as the size, since a load that cleared the storage before
    // decoding would keep the width and still lose the picture.
    EXPECT_EQ(texture.GetPixel(1, 1), Color::Red());
}

TEST_F(Texture2DGLTest, ReadPixelsUsesALowerLeftOrigin)
{
    // Left half of the source red, right half green; bottom row blue.
    Texture2D source(8, 8, TextureFormat::RGBA32, false);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            // The row test comes first and wins over the halves: (4, 0) is blue while (4, 1) is
            // green.
            source.SetPixel(x, y, y == 0 ? Color::Blue() : (x < 4 ? Color::Red() : Color::Green()));
        }
    }
    source.Apply();
    // Point filtering on an 8 by 8 target copies texel to pixel, so no colours blend at the edges
    // between the areas.
    source.SetFilterMode(FilterMode::Point);
    RenderTexture target(8, 8);
    ASSERT_TRUE(FullScreenPass::Draw(&source, &target));
    EXPECT_EQ(RenderTexture::GetActive(), &target);

    Texture2D part(4, 2, TextureFormat::RGB24, false);
    // Takes x 4 to 7 and y 0 to 1 of the target, so (3, 1) here comes from (7, 1) there. With an
    // upper-left origin no blue would appear.
    part.ReadPixels(Rect(4, 0, 4, 2), 0, 0);
    EXPECT_EQ(part.GetPixel(0, 0), Color::Blue());
    EXPECT_EQ(part.GetPixel(3, 1), Color::Green());

    // Into an offset of a larger texture; the part beyond the target is clipped.
    Texture2D larger(8, 8, TextureFormat::RGBA32, false);
    larger.Fill(Color::White());
    // Only rows 6 and 7 exist from y = 6 upwards; they land in rows 4 and 5, and row 6 keeps its
    // white.
    larger.ReadPixels(Rect(0, 6, 8, 8), 0, 4);
    EXPECT_EQ(larger.GetPixel(0, 4), Color::Red());
    EXPECT_EQ(larger.GetPixel(7, 5), Color::Green());
    EXPECT_EQ(larger.GetPixel(0, 6), Color::White());
}

TEST_F(Texture2DGLTest, EncodesWhatItHolds)
{
    Texture2D texture(8, 4, TextureFormat::RGB24, false);
    texture.Fill(Color::Green());
    // One odd pixel in the top left corner shows a vertical flip, which would move it to (0, 0).
    texture.SetPixel(0, 3, Color::Red());
    auto png = texture.EncodeToPNG();
    auto jpeg = texture.EncodeToJPG(100);
    Texture2D fromPng(1, 1, TextureFormat::RGBA32, false);
    ASSERT_TRUE(fromPng.LoadImage(png));
    EXPECT_EQ(fromPng.GetPixel(0, 3), Color::Red());
    EXPECT_EQ(fromPng.GetPixel(4, 0), Color::Green());
    Texture2D fromJpeg(1, 1, TextureFormat::RGBA32, false);
    std::string error;
    ASSERT_TRUE(fromJpeg.LoadImage(jpeg, &error)) << error << " " << jpeg.size();
    // JPEG is lossy, so this compares by distance where the PNG checks are exact.
    EXPECT_LT(TestSupport::ColorDistance(fromJpeg.GetPixel(6, 1), Color::Green()), 0.05f);
}

TEST_F(Texture2DGLTest, CountsAndFreesItsMemory)
{
    std::int64_t textures = GraphicsStats::LiveTextures();
    std::int64_t gpu = GraphicsStats::GpuBytes();
    std::int64_t cpu = GraphicsStats::CpuBytes();
    {
        auto texture = std::make_shared<Texture2D>(64, 64, TextureFormat::RGBA32, true);
        texture->Fill(Color::Red());
        texture->Apply(true);
        EXPECT_EQ(GraphicsStats::LiveTextures(), textures + 1);
        // All levels of the chain: 64, 32, ... 1.
        EXPECT_EQ(GraphicsStats::GpuBytes() - gpu, 4 * (4096 + 1024 + 256 + 64 + 16 + 4 + 1));
        // The CPU copy holds the full-size level only, 16384 bytes, although the GPU holds the
        // whole chain.
        EXPECT_EQ(GraphicsStats::CpuBytes() - cpu, 64 * 64 * 4);
        auto held = texture;  // NOLINT(performance-unnecessary-copy-initialization): another owner
        // Destroy gives the memory back at once, even though two owners still point at the object.
        texture->Destroy();
        EXPECT_TRUE(held->IsDestroyed());
        EXPECT_EQ(GraphicsStats::LiveTextures(), textures);
        EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
        EXPECT_EQ(GraphicsStats::CpuBytes(), cpu);
        // A destroyed texture stays inert.
        held->SetPixel(0, 0, Color::Blue());
        held->Apply();
        EXPECT_EQ(held->GetPixel(0, 0), Color::Clear());
    }
    {
        // No Destroy here: leaving the scope has to bring the counters back as well.
        Texture2D dropped(16, 16);
        dropped.Apply();
    }
    EXPECT_EQ(GraphicsStats::LiveTextures(), textures);
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
    EXPECT_EQ(GraphicsStats::CpuBytes(), cpu);
}

// Sizes of zero or less used to be ignored without a word.
TEST_F(Texture2DGLTest, ReinitializingToNoPixelsBreaksTheContract)
{
    for (auto [width, height] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 4}})
    {
        Texture2D texture(3, 2, TextureFormat::RGBA32, false);
        // Where a broken contract aborts, only the death and its message can be checked. Otherwise
        // the call returns, and the texture must be unchanged.
        if constexpr (Contract::kAborts)
        {
            // The threadsafe style runs the test binary afresh for the child instead of carrying
            // on from a plain fork, which is unreliable once other threads exist.
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            EXPECT_DEATH(texture.Reinitialize(width, height),
                         "Texture2D::Reinitialize: precondition failed: width > 0 && height > 0");
        }
        else
        {
            texture.Reinitialize(width, height);
            EXPECT_EQ(texture.GetWidth(), 3);  // the texture keeps what it had
            EXPECT_EQ(texture.GetHeight(), 2);
        }
    }
}

TEST_F(Texture2DGLTest, SecondUploadReusesTheStorage)
{
    Texture2D texture(32, 32, TextureFormat::RGBA32, false);
    texture.Fill(Color::Red());
    texture.Apply();
    std::int64_t bytes = texture.GetGpuBytes();
    texture.Fill(Color::Blue());
    // Size and format are the same, so the byte count must not grow. Dropping the CPU copy makes
    // the blue read below prove that the second upload reached the GPU.
    texture.Apply(false, true);
    EXPECT_EQ(texture.GetGpuBytes(), bytes);
    EXPECT_EQ(texture.GetPixel(3, 3), Color::Blue());
}

}  // namespace
}  // namespace Quorvane::Engine
