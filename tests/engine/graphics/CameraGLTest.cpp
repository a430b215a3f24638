/*
 * Renders cameras on a graphics device and reads pixels back to check projection, sky choice, draw
 * order and stereo eyes. The fixture installs a sky picture whose colours can be computed from the
 * direction, so a pixel tells which way a camera looked. Tests render either directly into a
 * target texture with Camera::Render or through a SceneRenderer that is set on the player for a
 * single frame. Reading back uses the active render texture, where null stands for the screen, so
 * that has to be right before ReadPixels.
 */
#include "engine/graphics/Camera.h"

#include <gtest/gtest.h>

#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PlaneRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Contract.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/xr/XRSettings.h"
#include "tests/support/GraphicsTestFixture.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class CameraGLTest : public Testing::PlayerFixture
{
protected:
    void SetUp() override
    {
        Application::SetAssetsPath(QUORVANE_ASSETS_DIR);
        ASSERT_NE(GraphicsDevice::Get(), nullptr);
        mPicture = TestSupport::MakeDirectionPicture(256, 128);
        mPicture->Apply();
        mSky = std::make_shared<Material>(Shader::Find("PanoramaSky"));
        mSky->SetMainTexture(mPicture);
        Environment::SetSkybox(mSky);
        mCamera = GetScene().CreateObject("Main Camera")->AddComponent<Camera>();
    }
    // A GL error left by any step fails the test, even when its pixels came out right.
    void TearDown() override { EXPECT_EQ(GraphicsDevice::TakeErrors(), ""); }

    // Reads back the whole target and returns its middle pixel, which for a full viewport shows
    // what lies straight ahead. The active texture is reset to null, so a later read without a
    // target goes to the screen.
    static Color CentreOf(RenderTexture& target)
    {
        RenderTexture::SetActive(&target);
        Texture2D pixels(target.GetWidth(), target.GetHeight(), TextureFormat::RGBA32, false);
        pixels.ReadPixels(
            Rect(0, 0, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight())), 0, 0);
        RenderTexture::SetActive(nullptr);
        return pixels.GetPixel(target.GetWidth() / 2, target.GetHeight() / 2);
    }

    std::shared_ptr<Texture2D> mPicture;
    std::shared_ptr<Material> mSky;
    Camera* mCamera = nullptr;
};

TEST_F(CameraGLTest, ViewportPointsAndForwardFollowTheTransform)
{
    mCamera->SetFieldOfView(90.0f);
    mCamera->SetAspect(2.0f);
    mCamera->GetTransform().SetEulerAngles({0, 90, 0});
    EXPECT_LT(Vector3::Distance(mCamera->GetForward(), Vector3::Right()), 1e-5f);
    // The viewport centre lies ahead; its upper right corner up and to the right of it.
    EXPECT_LT(Vector3::Distance(mCamera->ViewportToWorldPoint({0.5f, 0.5f, 2.0f}), {2, 0, 0}), 1e-5f);
    // With a 90 degree vertical view the half height at distance 1 is tan 45 = 1, and an aspect of
    // 2 makes the half width 2. The camera faces +x, so its right is -z, which puts the corner at
    // (1, 1, -2).
    EXPECT_LT(Vector3::Distance(mCamera->ViewportToWorldPoint({1.0f, 1.0f, 1.0f}), {1, 1, -2}), 1e-5f);
    EXPECT_LT(Vector3::Distance(mCamera->ViewportToWorldDirection(0.5f, 0.5f), Vector3::Right()), 1e-5f);
    mCamera->ResetAspect();
    Screen::SetSize(800, 400);
    EXPECT_FLOAT_EQ(mCamera->GetAspect(), 2.0f);
    EXPECT_EQ(Camera::GetMain(), mCamera);
}

TEST_F(CameraGLTest, DrawsItsOwnSkyboxElseTheEnvironments)
{
    auto target = std::make_shared<RenderTexture>(32, 32);
    mCamera->SetTargetTexture(target);
    mCamera->GetTransform().SetEulerAngles({0, 90, 0});
    mCamera->Render();
    EXPECT_LT(TestSupport::ColorDistance(CentreOf(*target), TestSupport::DirectionColor(Vector3::Right())),
              0.03f);

    // Its own skybox wins; a destroyed one falls back to the environment.
    auto black = std::make_shared<Material>(Shader::Find("PanoramaSky"));
    // The material has no picture and draws black, so black at the centre proves that the camera's
    // own sky was used.
    auto* own = mCamera->GetSceneObject().AddComponent<CameraSkybox>();
    own->SetMaterial(black);
    mCamera->Render();
    EXPECT_EQ(CentreOf(*target), Color::Black());
    // Destroyed while this test still holds the pointer: the camera has to find out whether the
    // material is alive, not just whether one is set.
    black->Destroy();
    mCamera->Render();
    EXPECT_LT(TestSupport::ColorDistance(CentreOf(*target), TestSupport::DirectionColor(Vector3::Right())),
              0.03f);

    // No sky at all: the background colour.
    Environment::SetSkybox(nullptr);
    mCamera->SetBackgroundColor(Color::Green());
    mCamera->Render();
    EXPECT_EQ(CentreOf(*target), Color::Green());
}

TEST_F(CameraGLTest, SceneRendererDrawsEnabledCamerasIntoTheScreenByDepth)
{
    Screen::SetSize(64, 32);
    auto* second = GetScene().CreateObject("Overlay")->AddComponent<Camera>();
    // Depth decides the order: this camera has to be drawn after the main one, whose full-screen
    // picture would otherwise cover the right half.
    second->SetDepth(1.0f);
    second->SetViewportRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    second->SetBackgroundColor(Color::Red());
    second->GetSceneObject().AddComponent<CameraSkybox>()->SetMaterial(
        std::make_shared<Material>(Shader::Find("SixSidedSkybox")));  // empty faces: black sky
    SceneRenderer renderer;
    GetPlayer().SetRenderer(&renderer);
    RunFrames(1);
    // The renderer is a local, so the player must let go of it before the test ends.
    GetPlayer().SetRenderer(nullptr);
    EXPECT_EQ(renderer.GetFramesRendered(), 1);
    RenderTexture& screen = GraphicsDevice::Get()->GetScreen();
    EXPECT_EQ(screen.GetWidth(), 64);
    RenderTexture::SetActive(nullptr);
    Texture2D pixels(64, 32, TextureFormat::RGBA32, false);
    // Pixel 16 lies halfway between the left edge and the centre. The direction it is compared
    // with is approximate, hence the wide tolerance of 0.25.
    pixels.ReadPixels(Rect(0, 0, 64, 32), 0, 0);
    // Left half: the main camera's sky straight ahead; right half: the overlay camera's black sky.
    EXPECT_LT(TestSupport::ColorDistance(pixels.GetPixel(16, 16), TestSupport::DirectionColor({-0.5f, 0, 1})),
              0.25f);
    EXPECT_EQ(pixels.GetPixel(48, 16), Color::Black());
    second->SetEnabled(false);
    GetPlayer().SetRenderer(&renderer);
    RunFrames(1);
    GetPlayer().SetRenderer(nullptr);
    pixels.ReadPixels(Rect(0, 0, 64, 32), 0, 0);
    EXPECT_NE(pixels.GetPixel(48, 16), Color::Black());
}

TEST_F(CameraGLTest, EyeCamerasDrawOnlyInTheHeadsetViewEachIntoItsHalfWithItsOwnSky)
{
    Screen::SetSize(64, 32);
    // Each eye camera gets half of the screen and its own sky, so a misplaced or mixed-up eye
    // shows as a wrong colour.
    auto eyeCamera = [this](const char* name, Camera::StereoEye eye, float x, std::shared_ptr<Material> sky) {
        auto* camera = GetScene().CreateObject(name)->AddComponent<Camera>();
        camera->SetStereoEye(eye);
        camera->SetViewportRect(Rect(x, 0.0f, 0.5f, 1.0f));
        camera->GetSceneObject().AddComponent<CameraSkybox>()->SetMaterial(std::move(sky));
        return camera;
    };
    auto inverted = TestSupport::MakeDirectionPicture(256, 128, false, true);
    inverted->Apply();
    auto rightSky = std::make_shared<Material>(Shader::Find("PanoramaSky"));
    rightSky->SetMainTexture(inverted);
    eyeCamera("EyeLeft", Camera::StereoEye::Left, 0.0f,
              std::make_shared<Material>(Shader::Find("SixSidedSkybox")));
    eyeCamera("EyeRight", Camera::StereoEye::Right, 0.5f, rightSky);
    SceneRenderer renderer;
    Texture2D pixels(64, 32, TextureFormat::RGBA32, false);
    auto draw = [&] {
        GetPlayer().SetRenderer(&renderer);
        RunFrames(1);
        GetPlayer().SetRenderer(nullptr);
        RenderTexture::SetActive(nullptr);
        pixels.ReadPixels(Rect(0, 0, 64, 32), 0, 0);
    };
    Color ahead = TestSupport::DirectionColor({0, 0, 1});
    // The inverted picture holds each channel's complement, so the right eye's expected colour is
    // 1 minus the normal one.
    Color aheadInverted(1.0f - ahead.r, 1.0f - ahead.g, 1.0f - ahead.b, 1.0f);

    draw();  // 2D: only the main camera, across the whole screen
    EXPECT_LT(TestSupport::ColorDistance(pixels.GetPixel(32, 16), ahead), 0.1f);
    EXPECT_NE(pixels.GetPixel(16, 16), Color::Black());

    XRSettings::LoadDeviceByName("cardboard");
    XRSettings::SetEnabled(true);
    draw();  // the headset view: the left eye's black sky, the right eye's inverted one
    // Pixels 16 and 48 are the middles of the two 32-pixel halves, so each shows its own eye
    // looking straight ahead.
    EXPECT_EQ(pixels.GetPixel(16, 16), Color::Black());
    EXPECT_LT(TestSupport::ColorDistance(pixels.GetPixel(48, 16), aheadInverted), 0.1f);

    // Back in the flat view pixel 48 belongs to the main camera again and lies right of its
    // centre, so it shows a slanted direction instead of an eye's middle.
    XRSettings::SetEnabled(false);
    draw();
    EXPECT_LT(TestSupport::ColorDistance(pixels.GetPixel(48, 16), TestSupport::DirectionColor({0.5f, 0, 1})),
              0.25f);
}

TEST_F(CameraGLTest, DrawsPlanesWithTheirMaterialsTiling)
{
    // A plane two units below, looked at straight down, with a 2 x 1 texture tiled twice across.
    auto texture = std::make_shared<Texture2D>(2, 1, TextureFormat::RGBA32, false);
    texture->SetPixel(0, 0, Color::Red());
    texture->SetPixel(1, 0, Color::Blue());
    // Point filtering keeps the texels from blending, so the colours can be compared exactly.
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    auto material = std::make_shared<Material>(Shader::Find("Unlit"));
    material->SetMainTexture(texture);
    material->SetTextureScale("_MainTex", Vector2(2, 1));
    auto* plane = GetScene().CreateObject("Plane")->AddComponent<PlaneRenderer>();
    plane->SetSharedMaterial(material);
    plane->GetTransform().SetPosition({0, -2, 0});
    Environment::SetSkybox(nullptr);
    mCamera->GetTransform().SetEulerAngles({90, 0, 0});
    mCamera->SetFieldOfView(90.0f);
    auto target = std::make_shared<RenderTexture>(40, 40, 24);
    mCamera->SetTargetTexture(target);
    mCamera->Render();
    RenderTexture::SetActive(target.get());
    Texture2D pixels(40, 40, TextureFormat::RGBA32, false);
    pixels.ReadPixels(Rect(0, 0, 40, 40), 0, 0);
    RenderTexture::SetActive(nullptr);
    // The view covers x from -2 to 2 of the 10-unit plane: u from 0.3 to 0.7, tiled twice 0.6 to 1.4.
    // Pixel 5 sees x -1.45 (tiled u 0.71: the blue texel), pixel 35 x 1.45 (u 1.29: red again).
    EXPECT_EQ(pixels.GetPixel(5, 20), Color::Blue());
    EXPECT_EQ(pixels.GetPixel(35, 20), Color::Red());
}

TEST_F(CameraGLTest, ClipPlanesThatCannotMakeAProjectionBreakAPrecondition)
{
    // A valid pair is set first, so the checks at the end of each case can tell that a refused
    // call changed neither plane.
    mCamera->SetClipPlanes(0.5f, 200.0f);
    const struct
    {
        float nearPlane;
        float farPlane;
    } cases[] = {{0.0f, 10.0f}, {-1.0f, 10.0f}, {5.0f, 5.0f}, {5.0f, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nearPlane) + " " + std::to_string(c.farPlane));
        // Depending on the build, the contract ends the process or logs and returns. In the first
        // case EXPECT_DEATH makes the call in a child process, so the camera here keeps its planes
        // anyway.
        if constexpr (Contract::kAborts)
        {
            // The threadsafe style starts the test program afresh for the child instead of just
            // forking it, which matters in a process that may hold other threads.
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            EXPECT_DEATH(
                mCamera->SetClipPlanes(c.nearPlane, c.farPlane),
                "Camera::SetClipPlanes: precondition failed: nearPlane > 0.0f && farPlane > nearPlane");
        }
        else
        {
            mCamera->SetClipPlanes(c.nearPlane, c.farPlane);
            EXPECT_EQ(Logs().CountPrefix("[Contract] Camera::SetClipPlanes"), 1);
            // Cleared so that the count of 1 holds for the next case too.
            Logs().Clear();
        }
        EXPECT_EQ(mCamera->GetNearClip(), 0.5f);
        EXPECT_EQ(mCamera->GetFarClip(), 200.0f);
    }
}

}  // namespace
}  // namespace Quorvane::Engine
