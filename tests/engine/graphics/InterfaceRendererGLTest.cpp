#include "engine/graphics/InterfaceRenderer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/ArabicShaper.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

class InterfaceRendererGLTest : public Testing::PlayerFixture
{
protected:
    void SetUp() override
    {
        Application::SetAssetsPath(QUORVANE_ASSETS_DIR);
        ASSERT_NE(GraphicsDevice::Get(), nullptr);
        Environment::SetSkybox(nullptr);
        Screen::SetSize(kWidth, kHeight);
        mCamera = GetScene().CreateObject("Camera")->AddComponent<Camera>();
        mCamera->SetBackgroundColor(Color::Black());
        mCanvas = GetScene().CreateObject("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override
    {
        Screen::Reset();
        EXPECT_EQ(GraphicsDevice::TakeErrors(), "");
    }

    SceneObject* Element(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position,
                         Vector2 size)
    {
        SceneObject* object = GetScene().CreateObject(name, &parent->GetTransform());
        auto* layout = object->AddComponent<RectLayout>();
        layout->SetAnchorMin(anchor);
        layout->SetAnchorMax(anchor);
        layout->SetAnchoredPosition(position);
        layout->SetSizeDelta(size);
        return object;
    }
    Image* ColoredImage(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position,
                        Vector2 size, Color color)
    {
        auto* image = Element(name, parent, anchor, position, size)->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    // Renders one frame and reads the screen back.
    std::unique_ptr<Texture2D> Frame()
    {
        SceneRenderer renderer;
        renderer.RenderFrame();
        mDrawCalls = InterfaceRenderer::Get()->GetDrawCalls();
        RenderTexture::SetActive(nullptr);
        auto pixels = std::make_unique<Texture2D>(kWidth, kHeight, TextureFormat::RGBA32, false);
        pixels->ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0);
        return pixels;
    }

    // Pixels in a rectangle whose colour is not the black background.
    static int InkIn(Texture2D& pixels, int x0, int y0, int x1, int y1)
    {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                Color c = pixels.GetPixel(x, y);
                ink += (c.r + c.g + c.b) > 0.15f ? 1 : 0;
            }
        }
        return ink;
    }
    // The highest row with ink in a column range, or -1.
    static int TopInk(Texture2D& pixels, int x0, int x1)
    {
        for (int y = kHeight - 1; y >= 0; --y)
        {
            if (InkIn(pixels, x0, y, x1, y + 1) > 0)
            {
                return y;
            }
        }
        return -1;
    }
    static bool Near(Color a, Color b, float tolerance = 0.02f)
    {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }

    Camera* mCamera = nullptr;
    Canvas* mCanvas = nullptr;
    int mDrawCalls = 0;
};

TEST_F(InterfaceRendererGLTest, ImageButtonAndLabelAppearWhereTheLayoutPutsThem)
{
    SceneObject* root = &mCanvas->GetSceneObject();
    ColoredImage("Badge", root, {0.0f, 0.0f}, {30.0f, 30.0f}, {40.0f, 40.0f}, Color::Red());  // 10..50
    Image* button =
        ColoredImage("Button", root, {1.0f, 1.0f}, {-30.0f, -20.0f}, {40.0f, 20.0f}, Color::Blue());
    button->GetSceneObject().AddComponent<Button>();  // x 150..190, y 70..90
    auto* label =
        Element("Label", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 40.0f})->AddComponent<TextLabel>();
    label->SetText("H");
    label->SetFontSize(30);
    label->SetColor(Color::White());
    label->SetAlignment(TextAlignment::MiddleCenter);
    std::unique_ptr<Texture2D> pixels = Frame();

    EXPECT_TRUE(Near(pixels->GetPixel(30, 30), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(11, 11), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(8, 30), Color::Black()));
    EXPECT_TRUE(Near(pixels->GetPixel(52, 30), Color::Black()));
    EXPECT_TRUE(Near(pixels->GetPixel(170, 80), Color::Blue()));
    EXPECT_TRUE(Near(pixels->GetPixel(170, 67), Color::Black()));
    // The label's glyph lies inside its rectangle (70..130 x 30..70), about its centre.
    const int inside = InkIn(*pixels, 70, 30, 130, 70);
    EXPECT_GT(inside, 40);
    EXPECT_EQ(InkIn(*pixels, 55, 25, 145, 75) - InkIn(*pixels, 70, 30, 130, 70), 0);
    EXPECT_GT(InkIn(*pixels, 85, 35, 100, 65), 0);
    EXPECT_GT(InkIn(*pixels, 100, 35, 115, 65), 0);
    EXPECT_EQ(InkIn(*pixels, 70, 30, 85, 70), 0);  // a centred "H" leaves the margins empty
    // Two images and a label: one draw.
    EXPECT_EQ(mDrawCalls, 1);
}

TEST_F(InterfaceRendererGLTest, RightToLeftTextIsDrawnInDisplayOrder)
{
    // Alef (tall) then dal (short): shaped for display the alef ends up on the right.
    auto* label = Element("Label", &mCanvas->GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 80.0f})
                      ->AddComponent<TextLabel>();
    label->SetFontSize(48);
    label->SetColor(Color::White());
    label->SetAlignment(TextAlignment::MiddleCenter);
    label->SetText(ArabicShaper::Shape("\u0627\u062F", {}));
    std::unique_ptr<Texture2D> shaped = Frame();
    const int leftTop = TopInk(*shaped, 0, kWidth / 2);
    const int rightTop = TopInk(*shaped, kWidth / 2, kWidth);
    ASSERT_GE(leftTop, 0);
    EXPECT_GT(rightTop, leftTop + 5);

    label->SetText("\u0627\u062F");  // logical order drawn left to right: alef on the left
    std::unique_ptr<Texture2D> logical = Frame();
    EXPECT_GT(TopInk(*logical, 0, kWidth / 2), TopInk(*logical, kWidth / 2, kWidth) + 5);
}

TEST_F(InterfaceRendererGLTest, CanvasGroupOpacityFadesItsSubtree)
{
    SceneObject* panel = Element("Panel", &mCanvas->GetSceneObject(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* group = panel->AddComponent<UiGroup>();
    ColoredImage("Fill", panel, {0.5f, 0.5f}, {0, 0}, {100, 50}, Color::White());
    auto* text = Element("Text", panel, {0.0f, 0.0f}, {30, 30}, {60, 60})->AddComponent<TextLabel>();
    text->SetText("Hidden");
    text->SetColor(Color::White());

    group->SetAlpha(0.0f);
    std::unique_ptr<Texture2D> hidden = Frame();
    EXPECT_EQ(InkIn(*hidden, 0, 0, kWidth, kHeight), 0);
    EXPECT_EQ(mDrawCalls, 0);

    group->SetAlpha(0.5f);
    std::unique_ptr<Texture2D> half = Frame();
    EXPECT_TRUE(Near(half->GetPixel(100, 50), {0.5f, 0.5f, 0.5f, 1.0f}, 0.03f));
}

TEST_F(InterfaceRendererGLTest, ScreenCanvasFollowsTheDensity)
{
    mCanvas->SetReferenceDpi(160.0f);
    Screen::SetDpi(320.0f);  // two pixels per layout unit
    ColoredImage("Box", &mCanvas->GetSceneObject(), {0, 0}, {10, 10}, {10, 10},
                 Color::Green());  // units 5..15
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(12, 12), Color::Green()));
    EXPECT_TRUE(Near(pixels->GetPixel(28, 28), Color::Green()));
    EXPECT_TRUE(Near(pixels->GetPixel(32, 32), Color::Black()));
    EXPECT_EQ(Canvas::GetScreenRect(*GetScene().Find("Canvas/Box")), Rect(10, 10, 20, 20));
}

TEST_F(InterfaceRendererGLTest, FilledImagesShowTheirShare)
{
    SceneObject* root = &mCanvas->GetSceneObject();
    Image* bar = ColoredImage("Bar", root, {0, 0}, {50, 50}, {80, 80}, Color::White());  // 10..90
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    Image* ring = ColoredImage("Ring", root, {0, 0}, {150, 50}, {80, 80}, Color::White());  // 110..190
    ring->SetType(ImageType::Filled);
    ring->SetFillMethod(FillMethod::Radial360);
    ring->SetFillOrigin(0);  // from the bottom, clockwise: the lower-left quarter first
    ring->SetFillAmount(0.25f);
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(20, 50), Color::White()));
    EXPECT_TRUE(Near(pixels->GetPixel(40, 50), Color::Black()));
    EXPECT_TRUE(Near(pixels->GetPixel(120, 20), Color::White()));
    EXPECT_TRUE(Near(pixels->GetPixel(180, 20), Color::Black()));
    EXPECT_TRUE(Near(pixels->GetPixel(120, 80), Color::Black()));
    EXPECT_TRUE(Near(pixels->GetPixel(180, 80), Color::Black()));

    ring->SetFillAmount(0.75f);
    pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(120, 80), Color::White()));
    EXPECT_TRUE(Near(pixels->GetPixel(180, 80), Color::White()));
    EXPECT_TRUE(Near(pixels->GetPixel(180, 20), Color::Black()));
}

class WorldInterfaceGLTest : public InterfaceRendererGLTest
{
protected:
    void SetUp() override
    {
        InterfaceRendererGLTest::SetUp();
        mCanvas->SetMode(CanvasMode::WorldSpace);
        mCanvas->SetFacingCamera(true);
        mCanvas->GetSceneObject().GetComponent<RectLayout>()->SetSizeDelta({100, 100});
    }
    // A badge 100 x 100 layout units scaled to `worldSize` world units at `position`.
    Image* Badge(const std::string& name, Vector3 position, float worldSize, Color color)
    {
        SceneObject* badge = GetScene().CreateObject(name, &mCanvas->GetTransform());
        auto* layout = badge->AddComponent<RectLayout>();
        layout->SetSizeDelta({100, 100});
        badge->GetTransform().SetLocalPosition(position);
        badge->GetTransform().SetLocalScale(Vector3::One() * (worldSize / 100.0f));
        auto* image = badge->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
};

TEST_F(WorldInterfaceGLTest, NearerBadgesCoverFartherOnesWhateverTheirOrder)
{
    Badge("Near", {0.0f, 0.0f, 1.0f}, 0.2f, Color::Green());
    Badge("Far", {0.1f, 0.0f, 2.0f}, 0.8f, Color::Red());
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(100, 50), Color::Green()));
    EXPECT_TRUE(Near(pixels->GetPixel(100, 63), Color::Red()));
    // The screen rectangle of the near badge is centred on the screen.
    std::optional<Rect> rect = Canvas::GetScreenRect(*GetScene().Find("Canvas/Near"));
    ASSERT_TRUE(rect.has_value());
    EXPECT_NEAR(rect->x + rect->width * 0.5f, 100.0f, 0.5f);
    EXPECT_NEAR(rect->y + rect->height * 0.5f, 50.0f, 0.5f);
}

TEST_F(WorldInterfaceGLTest, FacingBadgesOnTheSphereLookAtTheCamera)
{
    // A badge to the camera's right, seen after the camera turns to it: face on, not edge on.
    Badge("Right", {1.0f, 0.0f, 0.0f}, 0.3f, Color::Blue());
    mCamera->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(100, 50), Color::Blue()));
    EXPECT_GT(InkIn(*pixels, 0, 0, kWidth, kHeight), 200);
    // Behind the camera: nothing, and no screen rectangle.
    mCamera->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
    pixels = Frame();
    EXPECT_EQ(InkIn(*pixels, 0, 0, kWidth, kHeight), 0);
    EXPECT_FALSE(Canvas::GetScreenRect(*GetScene().Find("Canvas/Right")).has_value());
}

TEST_F(WorldInterfaceGLTest, FiftyBadgesWithLabelsTakeOneDraw)
{
    for (int i = 0; i < 50; ++i)
    {
        const float angle = static_cast<float>(i) * 0.02f - 0.5f;
        Image* badge = Badge("Badge" + std::to_string(i), {std::sin(angle), 0.0f, std::cos(angle)}, 0.1f,
                             Color::White());
        SceneObject* text = GetScene().CreateObject("Label", &badge->GetTransform());
        auto* label = text->AddComponent<TextLabel>();
        label->SetText("Room " + std::to_string(i));
        label->SetColor(Color::Black());
    }
    Frame();
    EXPECT_EQ(mDrawCalls, 1);
}

TEST_F(InterfaceRendererGLTest, SpriteRenderersDrawTheirSpriteTintedAndFlipped)
{
    // Left half red, right half blue; 4 pixels per unit: a 1 x 1 unit quad two units ahead.
    auto texture = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            texture->SetPixel(x, y, x < 2 ? Color::Red() : Color::Blue());
        }
    }
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply(false);
    SceneObject* object = GetScene().CreateObject("Sticker");
    object->GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f));
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(90, 50), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(110, 50), Color::Blue()));

    renderer->SetFlipX(true);
    renderer->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(90, 50), {0.0f, 0.0f, 0.5f, 1.0f}, 0.03f));
    EXPECT_TRUE(Near(pixels->GetPixel(110, 50), {0.5f, 0.0f, 0.0f, 1.0f}, 0.03f));
}

}  // namespace
}  // namespace Quorvane::Engine
