#include "engine/graphics/GraphicsDevice.h"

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
    EXPECT_EQ(pixels.GetPixel(319, 199), Color::Green());
    mDevice->SetScreenSize(1280, 720);
}

}  // namespace
}  // namespace Quorvane::Engine
