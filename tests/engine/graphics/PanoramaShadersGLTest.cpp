// Pixel tests of the panorama shader assets against the one direction convention: a synthetic
// picture whose texels encode their own direction is drawn, and every checked pixel must show
// the colour of the direction it looks along.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/MathUtil.h"
#include "tests/support/GraphicsTestFixture.h"

namespace Quorvane::Engine {
namespace {

// Views are 64 x 64 pixels. The size is even, so pixel 32 lies half a pixel past the exact centre.
constexpr int kView = 64;
// The largest colour distance still accepted. In a single 8-bit channel 0.035 is about 9 of 255
// levels, which leaves room for rounding and texture filtering.
constexpr float kTolerance = 0.035f;

// One 90-degree face of the panorama, named by the angles in degrees of its centre. The matching
// engine rotation is (v, -u, 0): _LeftTex with u 90 is Euler(0, -90, 0), a turn to the left, and
// _UpTex with v -90 is Euler(-90, 0, 0), a look upwards.
struct Window
{
    const char* property;
    float u;
    float v;
};

// The six face windows and the skybox properties that take them.
const Window kWindows[] = {
    {"_FrontTex", 0, 0},   {"_BackTex", 180, 0}, {"_LeftTex", 90, 0},
    {"_RightTex", 270, 0}, {"_UpTex", 0, -90},   {"_DownTex", 0, 90},
};

// Holds the direction picture and the steps the tests share: draw a sky or extract a face, read
// the pixels back, then compare each sampled pixel with the colour of its direction. Expected
// colours are computed on the CPU from the rotation, so a shader that mirrors, turns or shifts the
// picture fails.
class PanoramaShadersGLTest : public TestSupport::GraphicsTestFixture
{
protected:
    void SetUp() override
    {
        GraphicsTestFixture::SetUp();
        // Twice as wide as high, as 360 by 180 degrees need: each texel covers about 0.7 degrees
        // both ways.
        mPicture = TestSupport::MakeDirectionPicture(512, 256);
        mPicture->Apply();
    }

    // Draws a sky material for a square 90-degree view and reads the pixels back.
    static std::shared_ptr<Texture2D> RenderSky(const Material& material, Quaternion rotation)
    {
        RenderTexture target(kView, kView);
        // The sky is drawn into the active target, and ReadPixels below reads from it too, so this
        // must come before both.
        RenderTexture::SetActive(&target);
        // The magenta backdrop stays visible wherever the sky leaves a pixel undrawn.
        FullScreenPass::Clear(1, 0, 1, 1);
        EXPECT_TRUE(FullScreenPass::DrawSky(material, rotation, 90.0f, 1.0f));
        auto pixels = std::make_shared<Texture2D>(kView, kView, TextureFormat::RGBA32, false);
        pixels->ReadPixels(Rect(0, 0, kView, kView), 0, 0);
        // The target is a local that ends with this function, so the screen is made active again
        // before it goes.
        RenderTexture::SetActive(nullptr);
        return pixels;
    }

    // The world direction through pixel (x, y) of a square view of `edge` pixels and 90 degrees.
    static Vector3 ViewDirection(Quaternion rotation, int x, int y, int edge)
    {
        // Half of 90 degrees has a tangent of 1, so at depth 1 the view spans -1 to 1 on both
        // axes. The added 0.5 aims at the pixel's centre: with 64 pixels, x 0 gives -0.984 and x
        // 63 gives 0.984. Row 0 is the bottom, so y grows upwards. The vector is not of unit
        // length.
        Vector3 local((2.0f * (x + 0.5f) / edge - 1.0f), (2.0f * (y + 0.5f) / edge - 1.0f), 1.0f);
        return rotation * local;
    }

    // Checks every third pixel both ways, starting at 1, which for 64 pixels is 21 x 21 = 441
    // samples. The picture must be square, because the width alone is passed on as the edge.
    static void ExpectShowsDirections(Texture2D& pixels, Quaternion rotation, const std::string& what)
    {
        int failures = 0;
        for (int y = 1; y < pixels.GetHeight(); y += 3)
        {
            for (int x = 1; x < pixels.GetWidth(); x += 3)
            {
                Color expected =
                    TestSupport::DirectionColor(ViewDirection(rotation, x, y, pixels.GetWidth()));
                float distance = TestSupport::ColorDistance(pixels.GetPixel(x, y), expected);
                // The counter rises only when the distance is too large, because && stops before
                // it otherwise. The first three misses are reported one by one; later ones are
                // only counted, and the check after the loops gives their total.
                if (distance > kTolerance && failures++ < 3)
                {
                    ADD_FAILURE() << what << ": pixel " << x << ", " << y << " off by " << distance;
                }
            }
        }
        EXPECT_EQ(failures, 0) << what;
    }

    // Draws the 90 x 90 degree window centred on (u, v) into a new square target and returns it.
    // The callers that read pixels next do not set a target themselves, so they count on Draw
    // leaving this face active.
    std::shared_ptr<RenderTexture> ExtractFace(Texture* picture, float u, float v, bool transpose, int edge)
    {
        auto face = std::make_shared<RenderTexture>(edge, edge);
        Material material(Shader::Find("FaceExtraction"));
        material.SetFloat("_U_Angle", u);
        material.SetFloat("_U_Angle_Range", 90);
        material.SetFloat("_V_Angle", v);
        material.SetFloat("_V_Angle_Range", 90);
        // Set only when asked for, so the other runs also exercise the shader's default of 0.
        if (transpose)
        {
            material.SetInt("_isTranspose", 1);
        }
        EXPECT_TRUE(FullScreenPass::Draw(picture, face.get(), &material));
        return face;
    }

    // Made anew for each test by SetUp; the tests only read it.
    std::shared_ptr<Texture2D> mPicture;
};

// Views as the engine turns a camera: Euler (x down, y right).
const Vector3 kViews[] = {{0, 0, 0},   {0, 90, 0}, {0, 180, 0},  {0, 270, 0},
                          {-90, 0, 0}, {90, 0, 0}, {-30, 45, 0}, {20, 200, 10}};

// Looks ahead, right, behind, left, up and down, and then in two slanted views, the last of them
// also rolled by 10 degrees. The slanted ones catch a wrong order of rotations, which the straight
// views could miss.
TEST_F(PanoramaShadersGLTest, PanoramaSkyShowsEachDirectionsColour)
{
    Material sky(Shader::Find("PanoramaSky"));
    sky.SetMainTexture(mPicture);
    for (Vector3 euler : kViews)
    {
        Quaternion rotation = Quaternion::Euler(euler);
        auto pixels = RenderSky(sky, rotation);
        ExpectShowsDirections(*pixels, rotation,
                              "view " + std::to_string(euler.x) + ", " + std::to_string(euler.y));
    }
}

TEST_F(PanoramaShadersGLTest, TheConventionInPlainWords)
{
    // Centre column ahead, a quarter turn right shows three quarters across, top row up.
    Material sky(Shader::Find("PanoramaSky"));
    sky.SetMainTexture(mPicture);
    // A view and the place in the picture its centre must show. Across, u is 0.5 + yaw / 360, so a
    // yaw of 90 gives 0.75. Upwards, v is 0.5 - pitch / 180, so a pitch of -89.9 gives 0.9994,
    // written here as 1.
    struct Case
    {
        Vector3 euler;
        float u;
        float v;
    };
    const Case cases[] = {{{0, 0, 0}, 0.5f, 0.5f},
                          {{0, 90, 0}, 0.75f, 0.5f},
                          {{0, -90, 0}, 0.25f, 0.5f},
                          {{-89.9f, 0, 0}, 0.5f, 1.0f},
                          {{89.9f, 0, 0}, 0.5f, 0.0f}};
    for (const Case& c : cases)
    {
        auto pixels = RenderSky(sky, Quaternion::Euler(c.euler));
        // Pixel 32 looks 0.0156 to the right of and above the exact centre, which is about 0.9
        // degrees each way. The colour changes so little over that angle that the tolerance covers
        // it.
        Color centre = pixels->GetPixel(kView / 2, kView / 2);
        Color expected = TestSupport::DirectionColor(TestSupport::EquirectangularDirection(c.u, c.v));
        EXPECT_LT(TestSupport::ColorDistance(centre, expected), kTolerance) << c.euler.x << ", " << c.euler.y;
    }
    // The other expectations are computed by the helpers. This one ties them to a literal:
    // straight ahead is exactly (0.5, 0.5, 1).
    EXPECT_EQ(TestSupport::DirectionColor(TestSupport::EquirectangularDirection(0.5f, 0.5f)),
              Color(0.5f, 0.5f, 1.0f, 1.0f));
}

// Runs all six windows twice, once on the normal picture and once on one stored with its axes
// swapped. The expected colours are the same both times, since the transpose flag must undo the
// swap.
TEST_F(PanoramaShadersGLTest, EachExtractedFaceShowsItsWindow)
{
    for (bool transpose : {false, true})
    {
        // A second reference to the shared picture. Assigning the transposed one below replaces
        // only this local and leaves the fixture's picture as it was.
        std::shared_ptr<Texture2D> picture = mPicture;
        if (transpose)
        {
            picture = TestSupport::MakeDirectionPicture(512, 256, true);
            picture->Apply();
        }
        for (const Window& window : kWindows)
        {
            auto face = ExtractFace(picture.get(), window.u, window.v, transpose, kView);
            Texture2D pixels(kView, kView, TextureFormat::RGBA32, false);
            // Reads the face just extracted, as it is still the active target. The face variable
            // has to live until this line for the same reason.
            pixels.ReadPixels(Rect(0, 0, kView, kView), 0, 0);
            // The face's view is the engine rotation (V, -U, 0).
            ExpectShowsDirections(pixels, Quaternion::Euler(window.v, -window.u, 0),
                                  std::string(window.property) + (transpose ? " transposed" : ""));
        }
    }
}

// Cuts the panorama into six faces, builds a skybox from them and compares its views with those of
// the panorama itself. Both sides are rendered, so this also finds seams and swapped faces without
// any computed colour.
TEST_F(PanoramaShadersGLTest, SixSidedSkyOfTheFacesLooksLikeThePanoramaSky)
{
    Material cube(Shader::Find("SixSidedSkybox"));
    for (const Window& window : kWindows)
    {
        // The faces have twice the edge of the view, so resampling them costs little sharpness
        // against the direct picture.
        auto face = ExtractFace(mPicture.get(), window.u, window.v, false, 128);
        // With a repeating texture, filtering at the border would mix in texels from the opposite
        // side and show as lines along the cube's edges.
        face->SetWrapMode(TextureWrapMode::Clamp);
        // The loop's own reference ends here, so the material has to keep each face until the
        // draws below.
        cube.SetTexture(window.property, face);
    }
    Material sky(Shader::Find("PanoramaSky"));
    sky.SetMainTexture(mPicture);
    for (Vector3 euler : kViews)
    {
        Quaternion rotation = Quaternion::Euler(euler);
        auto fromFaces = RenderSky(cube, rotation);
        auto fromPicture = RenderSky(sky, rotation);
        float worst = 0.0f;
        for (int y = 0; y < kView; ++y)
        {
            for (int x = 0; x < kView; ++x)
            {
                // Keeps the largest difference over all 4096 pixels, so a single bad pixel on a
                // seam is enough to fail the view.
                worst = std::max(worst, TestSupport::ColorDistance(fromFaces->GetPixel(x, y),
                                                                   fromPicture->GetPixel(x, y)));
            }
        }
        EXPECT_LT(worst, kTolerance) << euler.x << ", " << euler.y;
    }
}

// The two halves of the picture hold different colours, the right eye's being the inverse of the
// left's. An eye that is given the wrong half therefore shows clearly wrong colours.
TEST_F(PanoramaShadersGLTest, StereoPictureShowsOneHalfPerEye)
{
    auto stereo = TestSupport::MakeStereoDirectionPicture(512);
    stereo->Apply();
    Material left(Shader::Find("PanoramaSky"));
    left.SetMainTexture(stereo);
    // The left material never sets _isRightEye and so relies on its default of 0; only the copy
    // turns it on.
    auto right = left.Copy();
    right->SetFloat("_isRightEye", 1.0f);
    Quaternion rotation = Quaternion::Euler(10, 30, 0);
    auto leftPixels = RenderSky(left, rotation);
    auto rightPixels = RenderSky(*right, rotation);
    ExpectShowsDirections(*leftPixels, rotation, "left eye");
    Vector3 ahead = rotation * Vector3::Forward();
    Color normal = TestSupport::DirectionColor(ahead);
    // Inverts the colour channels but keeps alpha at 1, so the opaque result can match.
    Color inverted(1.0f - normal.r, 1.0f - normal.g, 1.0f - normal.b, 1.0f);
    EXPECT_LT(TestSupport::ColorDistance(rightPixels->GetPixel(kView / 2, kView / 2), inverted), kTolerance);
}

// The target has the size of the picture once its axes are swapped back, so each pixel stands for
// one texel.
TEST_F(PanoramaShadersGLTest, OutputPassReadsATallPictureTransposed)
{
    auto tall = TestSupport::MakeDirectionPicture(256, 128, true);  // stored 128 wide, 256 high
    tall->Apply();
    Material output(Shader::Find("EquirectangularOutput"));
    output.SetInt("_isTranspose", 1);
    RenderTexture target(256, 128);
    ASSERT_TRUE(FullScreenPass::Draw(tall.get(), &target, &output));
    Texture2D pixels(256, 128, TextureFormat::RGBA32, false);
    pixels.ReadPixels(Rect(0, 0, 256, 128), 0, 0);
    // Off-centre points tell a true transpose from a flip. Pixel (10, 100) gives u 0.041 and v
    // 0.785, about 165 degrees to the left and 51 degrees up.
    for (auto [x, y] : {std::pair{128, 64}, std::pair{10, 100}, std::pair{200, 20}})
    {
        Color expected = TestSupport::DirectionColor(
            TestSupport::EquirectangularDirection((x + 0.5f) / 256, (y + 0.5f) / 128));
        EXPECT_LT(TestSupport::ColorDistance(pixels.GetPixel(x, y), expected), kTolerance) << x << ", " << y;
    }
}

}  // namespace
}  // namespace Quorvane::Engine
