/*
 * Checks the single graphics device: its screen can be resized, refuses sizes that aren't positive
 * and takes the drawing when no render texture is active, and reclaiming freed memory leaves the
 * caller's target and viewport in place.
 */
#include "engine/graphics/GraphicsDevice.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/GraphicsTestFixture.h"

namespace Quorvane::Engine {
namespace {

using GraphicsDeviceGLTest = TestSupport::GraphicsTestFixture;

TEST_F(GraphicsDeviceGLTest, IsOneDeviceWithAUsableScreen)
{
    EXPECT_EQ(GraphicsDevice::Get(), mDevice);
    EXPECT_TRUE(GraphicsDevice::IsAlive());
    EXPECT_FALSE(mDevice->GetRendererName().empty());
    EXPECT_GE(mDevice->GetMaxTextureSize(), 4096);

    mDevice->SetScreenSize(320, 200);
    EXPECT_EQ(mDevice->GetScreen().GetWidth(), 320);
    mDevice->SetScreenSize(0, -5);  // refused
    EXPECT_EQ(mDevice->GetScreen().GetHeight(), 200);

    // With no render texture current, drawing lands on the screen.
    RenderTexture::SetActive(nullptr);
    FullScreenPass::Clear(0, 1, 0, 1);
    Texture2D pixels(320, 200, TextureFormat::RGB24, false);
    pixels.ReadPixels(Rect(0, 0, 320, 200), 0, 0);
    // The far corner is read because it turns green only if the clear covers the screen at its new
    // size.
    EXPECT_EQ(pixels.GetPixel(319, 199), Color::Green());
    mDevice->SetScreenSize(1280, 720);
}

TEST_F(GraphicsDeviceGLTest, ReclaimingFreedMemoryLeavesTheCallersTargetAndPixelsAlone)
{
    // Called between a caller's binding and its drawing, the reclaim must not redirect the draw.
    RenderTexture target(64, 32);
    RenderTexture::SetActive(&target);
    FullScreenPass::Clear(1, 0, 0, 1);
    // The temporary texture is uploaded and destroyed within this statement, which gives the
    // reclaim something to free.
    Texture2D(256, 256, TextureFormat::RGBA32, false).Apply();
    GraphicsDevice::ReclaimFreedMemory();
    // Plain GL calls bind nothing themselves, so they draw into whatever the reclaim left bound;
    // blue in the target's far corner shows that it is still the caller's.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Texture2D pixels(64, 32, TextureFormat::RGB24, false);
    pixels.ReadPixels(Rect(0, 0, 64, 32), 0, 0);
    EXPECT_EQ(pixels.GetPixel(63, 31), Color::Blue());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 32);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(GraphicsDevice::TakeErrors(), "");
}

}  // namespace
}  // namespace Quorvane::Engine
