/*
 * Brackets each graphics test with device checks and builds panorama pictures whose colours can be
 * predicted. A texel's coordinates become a unit direction, the direction becomes a colour, and
 * MakeDirectionPicture writes that colour for each texel. MakeStereoDirectionPicture stacks two
 * such pictures, and ColorDistance measures how far a rendered colour is from the expected one.
 */
#include "tests/support/GraphicsTestFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/RenderTexture.h"
#include "engine/math/MathUtil.h"
#include "engine/runtime/Application.h"

namespace Quorvane::TestSupport {

using namespace Engine;

void GraphicsTestFixture::SetUp()
{
    Application::SetAssetsPath(QUORVANE_ASSETS_DIR);
    mDevice = GraphicsDevice::Get();
    ASSERT_NE(mDevice, nullptr) << "no OpenGL ES 3.0 device (EGL_PLATFORM=surfaceless?)";
    // Errors pending from before the test are taken and dropped, so TearDown does not charge them
    // to it.
    GraphicsDevice::TakeErrors();
    RenderTexture::SetActive(nullptr);
}

void GraphicsTestFixture::TearDown()
{
    // googletest runs TearDown even after a fatal failure in SetUp, so the device can still be
    // null here.
    if (mDevice != nullptr)
    {
        EXPECT_EQ(GraphicsDevice::TakeErrors(), "");
        RenderTexture::SetActive(nullptr);
    }
}

// u = 0.5, v = 0.5 gives (0, 0, 1); u = 0.75 turns the longitude to pi / 2 and gives (1, 0, 0); v
// = 1 gives straight up, (0, 1, 0).
Vector3 EquirectangularDirection(float u, float v)
{
    float longitude = (u - 0.5f) * 2.0f * MathUtil::Pi;
    float latitude = (v - 0.5f) * MathUtil::Pi;
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude),
            std::cos(latitude) * std::cos(longitude)};
}

Color DirectionColor(Vector3 direction)
{
    Vector3 d = direction.Normalized();
    return {(d.x + 1.0f) * 0.5f, (d.y + 1.0f) * 0.5f, (d.z + 1.0f) * 0.5f, 1.0f};
}

std::shared_ptr<Texture2D> MakeDirectionPicture(int width, int height, bool transpose, bool invert)
{
    int storedWidth = transpose ? height : width;
    int storedHeight = transpose ? width : height;
    auto picture =
        std::make_shared<Texture2D>(storedWidth, storedHeight, TextureFormat::RGBA32, true, "Directions");
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Half a texel is added so the colour belongs to the texel's centre: with width 4, x =
            // 0 samples u = 0.125.
            Color color = DirectionColor(EquirectangularDirection((x + 0.5f) / width, (y + 0.5f) / height));
            if (invert)
            {
                color = {1.0f - color.r, 1.0f - color.g, 1.0f - color.b, 1.0f};
            }
            if (transpose)
            {
                // A plain transpose about the top-left corner (ImageMagick's -transpose); pixel
                // rows here count from the bottom.
                picture->SetPixel(height - 1 - y, width - 1 - x, color);
            }
            else
            {
                picture->SetPixel(x, y, color);
            }
        }
    }
    return picture;
}

// The edge must be even: with 5, each half gets 2 rows and the top row is not written.
std::shared_ptr<Texture2D> MakeStereoDirectionPicture(int edge)
{
    auto lower = MakeDirectionPicture(edge, edge / 2);
    auto upper = MakeDirectionPicture(edge, edge / 2, false, true);
    auto picture = std::make_shared<Texture2D>(edge, edge, TextureFormat::RGBA32, true, "Stereo");
    for (int y = 0; y < edge / 2; ++y)
    {
        for (int x = 0; x < edge; ++x)
        {
            picture->SetPixel(x, y, lower->GetPixel(x, y));
            picture->SetPixel(x, y + edge / 2, upper->GetPixel(x, y));
        }
    }
    return picture;
}

float ColorDistance(Color a, Color b)
{
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

}  // namespace Quorvane::TestSupport
