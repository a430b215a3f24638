/*
 * Draws small source textures over render targets and reads the pixels back to check coverage,
 * orientation, the use of a material and the refusal of one without a shader.
 */
#include "engine/graphics/FullScreenPass.h"

#include <gtest/gtest.h>

#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/GraphicsTestFixture.h"

namespace Quorvane::Engine {
namespace {

using FullScreenPassGLTest = TestSupport::GraphicsTestFixture;

TEST_F(FullScreenPassGLTest, CopiesTheSourceOverTheWholeTargetAndMakesItCurrent)
{
    Texture2D source(2, 2, TextureFormat::RGBA32, false);
    source.SetPixel(0, 0, Color::Red());
    source.SetPixel(1, 0, Color::Green());
    source.SetPixel(0, 1, Color::Blue());
    source.SetPixel(1, 1, Color::White());
    source.SetFilterMode(FilterMode::Point);
    source.Apply();
    RenderTexture target(16, 16);
    ASSERT_TRUE(FullScreenPass::Draw(&source, &target));
    // The pass leaves its target active, which is why ReadPixels below needs no SetActive to read
    // it.
    EXPECT_EQ(RenderTexture::GetActive(), &target);
    Texture2D pixels(16, 16, TextureFormat::RGBA32, false);
    pixels.ReadPixels(Rect(0, 0, 16, 16), 0, 0);
    // Each of the four texels covers an 8 x 8 block of the 16 x 16 target, so the corner pixels
    // show one colour each and prove that nothing is flipped.
    EXPECT_EQ(pixels.GetPixel(0, 0), Color::Red());
    EXPECT_EQ(pixels.GetPixel(15, 0), Color::Green());
    EXPECT_EQ(pixels.GetPixel(0, 15), Color::Blue());
    EXPECT_EQ(pixels.GetPixel(15, 15), Color::White());
}

TEST_F(FullScreenPassGLTest, DrawsThroughAMaterialWithoutKeepingTheSource)
{
    // The transposing output pass shows that the material's shader ran.
    Texture2D source(2, 1, TextureFormat::RGBA32, false);
    source.SetPixel(0, 0, Color::Red());
    source.SetPixel(1, 0, Color::Green());
    source.SetFilterMode(FilterMode::Point);
    source.Apply();
    Material material(Shader::Find("EquirectangularOutput"));
    material.SetInt("_isTranspose", 1);
    RenderTexture target(4, 4);
    ASSERT_TRUE(FullScreenPass::Draw(&source, &target, &material));
    // The source serves this one draw; a material that kept it would refer to a texture that may
    // be gone by its next use.
    EXPECT_EQ(material.GetMainTexture(), nullptr);
    Texture2D pixels(4, 4, TextureFormat::RGBA32, false);
    pixels.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
    // Read as a plain transpose: the source's first column is the target's top row, its last
    // column the bottom row (rows here count from the bottom).
    EXPECT_EQ(pixels.GetPixel(0, 3), Color::Red());
    EXPECT_EQ(pixels.GetPixel(3, 3), Color::Red());
    EXPECT_EQ(pixels.GetPixel(0, 0), Color::Green());
    EXPECT_EQ(pixels.GetPixel(3, 0), Color::Green());
}

TEST_F(FullScreenPassGLTest, RefusesAMaterialWithoutShader)
{
    Texture2D source(1, 1);
    source.Apply();
    // A material can exist without a shader, so the pass has to refuse it with false instead of
    // drawing. An unknown shader name gives null, which is one way to end up with such a material.
    Material material(nullptr);
    RenderTexture target(4, 4);
    EXPECT_FALSE(FullScreenPass::Draw(&source, &target, &material));
    EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
}

}  // namespace
}  // namespace Quorvane::Engine
