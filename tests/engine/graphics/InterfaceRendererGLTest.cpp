/*
 * Renders small interface scenes on a real graphics device and checks the pixels read back from
 * the screen, plus the number of draw calls. A test builds elements under a shared canvas, calls
 * Frame() to draw and copy the screen, and then samples points worked out by hand from anchors,
 * offsets and sizes. Screen coordinates start at the bottom left with y going up. The derived
 * fixture switches the canvas to world space and places badges in front of a camera. Tests often
 * change one property and call Frame() again, so an image and the draw count describe the scene as
 * it stood at that call.
 */
#include "engine/graphics/InterfaceRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/GlyphAtlas.h"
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
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

// The pixel coordinates written out in the tests rest on this size: an anchor of 0.5, 0.5 is pixel
// 100, 50 and an anchor of 1, 1 is the corner 200, 100. Changing either constant moves elements
// away from the points being sampled.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// Holds the camera and canvas that the tests build on. The background is black, so a pixel with
// colour in it must come from something the test drew.
class InterfaceRendererGLTest : public Testing::PlayerFixture
{
protected:
    void SetUp() override
    {
        Application::SetAssetsPath(QUORVANE_ASSETS_DIR);
        // A fatal failure here leaves SetUp before the camera and canvas exist, and the test body
        // is then not run, so it does not meet null pointers.
        ASSERT_NE(GraphicsDevice::Get(), nullptr);
        Screen::SetSize(kWidth, kHeight);
        mCamera = GetScene().CreateObject("Camera")->AddComponent<Camera>();
        mCamera->SetBackgroundColor(Color::Black());
        mCanvas = GetScene().CreateObject("Canvas")->AddComponent<Canvas>();
    }
    // The device's errors are compared once, after the test body, so a failure here does not tell
    // which of several frames caused it.
    void TearDown() override { EXPECT_EQ(GraphicsDevice::TakeErrors(), ""); }

    // Both anchors are set to the same point, so the size delta is the element's full size and the
    // position is the offset of its centre from that point. Anchor 0, 0 with position 30, 30 and
    // size 40, 40 under a full-screen parent covers 10..50 on both axes. The parent must not be
    // null.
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
        // The scene renderer lives for one frame, while the interface renderer is reached through
        // Get() and keeps its glyph atlas from frame to frame. The atlas tests depend on that.
        SceneRenderer renderer;
        renderer.RenderFrame();
        mDrawCalls = InterfaceRenderer::Get()->GetDrawCalls();
        // With no render texture active, ReadPixels takes its pixels from the screen.
        RenderTexture::SetActive(nullptr);
        auto pixels = std::make_unique<Texture2D>(kWidth, kHeight, TextureFormat::RGBA32, false);
        pixels->ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0);
        return pixels;
    }

    // Pixels in a rectangle whose colour is not the black background.
    static int InkIn(Texture2D& pixels, int x0, int y0, int x1, int y1)
    {
        // The upper bounds are exclusive, so neighbouring rectangles such as 85..100 and 100..115
        // do not count a shared column twice. An empty range gives 0.
        int ink = 0;
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                Color c = pixels.GetPixel(x, y);
                // The small threshold on the sum of the channels ignores faint edge pixels: a grey
                // of 0.04 sums to 0.12 and is background, while half-bright blue sums to 0.5 and
                // is ink.
                ink += (c.r + c.g + c.b) > 0.15f ? 1 : 0;
            }
        }
        return ink;
    }
    // The highest row with ink in a column range, or -1.
    static int TopInk(Texture2D& pixels, int x0, int x1)
    {
        // Larger y is higher on the screen, so the scan starts at the last row and stops at the
        // first one with ink. The range y to y + 1 makes InkIn look at a single row.
        for (int y = kHeight - 1; y >= 0; --y)
        {
            if (InkIn(pixels, x0, y, x1, y + 1) > 0)
            {
                return y;
            }
        }
        return -1;
    }
    // Compares red, green and blue separately and ignores alpha. The default tolerance is about 5
    // steps of an 8-bit channel; blended colours are checked with 0.03, about 7 steps, to leave
    // room for rounding.
    static bool Near(Color a, Color b, float tolerance = 0.02f)
    {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }

    Camera* mCamera = nullptr;
    Canvas* mCanvas = nullptr;
    // Taken from the latest Frame() call, so it must be checked before another frame is rendered.
    int mDrawCalls = 0;
};

TEST_F(InterfaceRendererGLTest, ImageButtonAndLabelAppearWhereTheLayoutPutsThem)
{
    SceneObject* root = &mCanvas->GetSceneObject();
    ColoredImage("Badge", root, {0.0f, 0.0f}, {30.0f, 30.0f}, {40.0f, 40.0f}, Color::Red());  // 10..50
    // The top right corner is 200, 100, so the centre is 170, 80, and half of 40 x 20 to each side
    // gives the range noted below.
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
    // Three pixels below the button's lower edge at y 70, which shows that the negative offset
    // moved it down from the top by the right amount.
    EXPECT_TRUE(Near(pixels->GetPixel(170, 67), Color::Black()));
    // The label's glyph lies inside its rectangle (70..130 x 30..70), about its centre.
    const int inside = InkIn(*pixels, 70, 30, 130, 70);
    EXPECT_GT(inside, 40);
    // The outer box adds 15 pixels left and right and 5 above and below, yet stays clear of the
    // badge, which ends at x 50, and the button, which starts at x 150. A difference of 0 means
    // the glyph does not spill over its rectangle.
    EXPECT_EQ(InkIn(*pixels, 55, 25, 145, 75) - InkIn(*pixels, 70, 30, 130, 70), 0);
    // Ink in the 15 columns on either side of x 100 shows that the letter straddles the centre
    // instead of leaning to one side.
    EXPECT_GT(InkIn(*pixels, 85, 35, 100, 65), 0);
    EXPECT_GT(InkIn(*pixels, 100, 35, 115, 65), 0);
    EXPECT_EQ(InkIn(*pixels, 70, 30, 85, 70), 0);  // a centred "H" leaves the margins empty
    // Two images and a label: one draw.
    EXPECT_EQ(mDrawCalls, 1);
}

TEST_F(InterfaceRendererGLTest, LargePlainPanelsAreDrawnApartInTheirOrder)
{
    // A half-transparent panel over the screen, a label and a small plain image on it, then an
    // opaque panel over the right half that hides what lies under it there.
    SceneObject* root = &mCanvas->GetSceneObject();
    // As large as the screen. Half-transparent blue over black gives 0, 0, 0.5, which is the
    // colour checked at 5, 90.
    ColoredImage("Shade", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {kWidth, kHeight}, Color(0.0f, 0.0f, 1.0f, 0.5f));
    auto* label =
        Element("Label", root, {0.0f, 0.5f}, {50.0f, 0.0f}, {60.0f, 40.0f})->AddComponent<TextLabel>();
    label->SetText("H");
    label->SetFontSize(30);
    label->SetColor(Color::White());
    label->SetAlignment(TextAlignment::MiddleCenter);
    ColoredImage("Dot", root, {0.0f, 0.0f}, {10.0f, 10.0f}, {10.0f, 10.0f}, Color::Red());  // 5..15
    // The centre is 200 - 50 = 150, so the panel covers x 100..200 at full height. It comes after
    // the shade among the canvas's children and must therefore hide it.
    ColoredImage("Cover", root, {1.0f, 0.5f}, {-50.0f, 0.0f}, {100.0f, kHeight}, Color::Green());
    auto* hidden =
        Element("Hidden", root, {1.0f, 0.5f}, {-50.0f, 0.0f}, {60.0f, 40.0f})->AddComponent<TextLabel>();
    hidden->SetText("H");
    hidden->SetFontSize(30);
    // Drawn on top of the cover in the cover's own green, so the pixel checks below still see one
    // colour while the label adds its own draw call to the count.
    hidden->SetColor(Color::Green());
    std::unique_ptr<Texture2D> pixels = Frame();

    EXPECT_TRUE(Near(pixels->GetPixel(5, 90), Color(0.0f, 0.0f, 0.5f), 0.03f));
    EXPECT_TRUE(Near(pixels->GetPixel(10, 10), Color::Red()));
    bool labelDrawn = false;
    for (int y = 30; y < 70 && !labelDrawn; ++y)
    {
        for (int x = 20; x < 80 && !labelDrawn; ++x)
        {
            // The shade has no red, so a strong red value inside the label's rectangle, 20..80 x
            // 30..70, can only come from the white text. The red dot ends at 15 and lies outside
            // the scan.
            labelDrawn = pixels->GetPixel(x, y).r > 0.6f;
        }
    }
    EXPECT_TRUE(labelDrawn);
    // Samples a grid of 15 x 15 points over the right half. ASSERT stops at the first wrong pixel,
    // so a failure prints one position instead of hundreds.
    for (int x = 100; x < kWidth; x += 7)
    {
        for (int y = 0; y < kHeight; y += 7)
        {
            ASSERT_TRUE(Near(pixels->GetPixel(x, y), Color::Green())) << x << ", " << y;
        }
    }
    // The shade; the label; the dot and the cover, one run of plain colour; the hidden label.
    EXPECT_EQ(mDrawCalls, 4);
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
    // The left half must hold ink before the tops are compared. Without the dal, TopInk would
    // return -1 and the next check would pass on the alef alone.
    ASSERT_GE(leftTop, 0);
    EXPECT_GT(rightTop, leftTop + 5);

    // The renderer places characters in the order they are stored and does no reordering of its
    // own, so text in a right-to-left script has to go through the shaper before SetText.
    label->SetText("\u0627\u062F");  // logical order drawn left to right: alef on the left
    std::unique_ptr<Texture2D> logical = Frame();
    EXPECT_GT(TopInk(*logical, 0, kWidth / 2), TopInk(*logical, kWidth / 2, kWidth) + 5);
}

TEST_F(InterfaceRendererGLTest, CanvasGroupOpacityFadesItsSubtree)
{
    // The panel covers the whole screen, so its children's anchors fall on the same points as
    // anchors on the canvas itself.
    SceneObject* panel = Element("Panel", &mCanvas->GetSceneObject(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* group = panel->AddComponent<UiGroup>();
    ColoredImage("Fill", panel, {0.5f, 0.5f}, {0, 0}, {100, 50}, Color::White());
    auto* text = Element("Text", panel, {0.0f, 0.0f}, {30, 30}, {60, 60})->AddComponent<TextLabel>();
    text->SetText("Hidden");
    text->SetColor(Color::White());

    group->SetAlpha(0.0f);
    std::unique_ptr<Texture2D> hidden = Frame();
    EXPECT_EQ(InkIn(*hidden, 0, 0, kWidth, kHeight), 0);
    // A subtree at zero opacity is left out of the draw, not drawn transparent, so it costs no
    // draw call.
    EXPECT_EQ(mDrawCalls, 0);

    group->SetAlpha(0.5f);
    std::unique_ptr<Texture2D> half = Frame();
    // White at half opacity over black gives 0.5 in each channel. The point is inside the fill,
    // 50..150 x 25..75, and clear of the text, which ends at x 60.
    EXPECT_TRUE(Near(half->GetPixel(100, 50), {0.5f, 0.5f, 0.5f, 1.0f}, 0.03f));
}

TEST_F(InterfaceRendererGLTest, ScreenCanvasFollowsTheDensity)
{
    // The scale is the screen density over the reference density, 320 / 160 = 2, so units 5..15
    // become pixels 10..30.
    mCanvas->SetReferenceDpi(160.0f);
    Screen::SetDpi(320.0f);  // two pixels per layout unit
    ColoredImage("Box", &mCanvas->GetSceneObject(), {0, 0}, {10, 10}, {10, 10},
                 Color::Green());  // units 5..15
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(12, 12), Color::Green()));
    // Separates a scale of 2 from a scale of 1: without scaling the box would end at 15 and this
    // pixel would be black.
    EXPECT_TRUE(Near(pixels->GetPixel(28, 28), Color::Green()));
    EXPECT_TRUE(Near(pixels->GetPixel(32, 32), Color::Black()));
    // The screen rectangle is given in pixels, not layout units, as x, y, width and height.
    EXPECT_EQ(Canvas::GetScreenRect(*GetScene().Find("Canvas/Box")), Rect(10, 10, 20, 20));
}

TEST_F(InterfaceRendererGLTest, FilledImagesShowTheirShare)
{
    SceneObject* root = &mCanvas->GetSceneObject();
    Image* bar = ColoredImage("Bar", root, {0, 0}, {50, 50}, {80, 80}, Color::White());  // 10..90
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    // A quarter of 80 is 20, so the bar is lit from x 10 to 30: 20 is inside and 40 is outside.
    bar->SetFillAmount(0.25f);
    Image* ring = ColoredImage("Ring", root, {0, 0}, {150, 50}, {80, 80}, Color::White());  // 110..190
    ring->SetType(ImageType::Filled);
    ring->SetFillMethod(FillMethod::Radial360);
    ring->SetFillOrigin(0);  // from the bottom, clockwise: the lower-left quarter first
    ring->SetFillAmount(0.25f);
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(20, 50), Color::White()));
    EXPECT_TRUE(Near(pixels->GetPixel(40, 50), Color::Black()));
    // The four sample points lie 30 pixels from the ring's centre at 150, 50 along both axes, one
    // in each quarter, so each of them tells whether its quarter is lit.
    EXPECT_TRUE(Near(pixels->GetPixel(120, 20), Color::White()));
    EXPECT_TRUE(Near(pixels->GetPixel(180, 20), Color::Black()));
    EXPECT_TRUE(Near(pixels->GetPixel(120, 80), Color::Black()));
    EXPECT_TRUE(Near(pixels->GetPixel(180, 80), Color::Black()));

    ring->SetFillAmount(0.75f);
    pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(120, 80), Color::White()));
    EXPECT_TRUE(Near(pixels->GetPixel(180, 80), Color::White()));
    // Clockwise from the bottom the quarters follow as lower left, upper left, upper right and
    // lower right, so at 0.75 the last one is still dark.
    EXPECT_TRUE(Near(pixels->GetPixel(180, 20), Color::Black()));
}

TEST_F(InterfaceRendererGLTest, MasksClipTheirSubtreeAndStillBatch)
{
    // A 100 x 50 frame in the middle (50..150 x 25..75) holding a picture, a ring and a text that
    // all run past it; inside it a 20 x 20 mask (90..110 x 40..60) holding a bigger green box.
    SceneObject* frame = Element("Frame", &mCanvas->GetSceneObject(), {0.5f, 0.5f}, {0, 0}, {100, 50});
    // Clips the frame's descendants to 50..150 x 25..75. The window's own mask lies inside that
    // range and narrows it further for the box.
    frame->AddComponent<RectMask>();
    ColoredImage("Picture", frame, {0.0f, 0.5f}, {0, 0}, {160, 30}, Color::Red());  // -30..130 x 35..65
    Image* ring =
        ColoredImage("Ring", frame, {1.0f, 1.0f}, {0, 0}, {40, 40}, Color::Blue());  // 130..170 x 55..95
    ring->SetType(ImageType::Filled);
    // A full ring covers its whole square, so the expected result is a plain rectangle cut at 150
    // and 75, even though the image is of the filled type.
    ring->SetFillAmount(1.0f);
    auto* text = Element("Text", frame, {0.5f, 0.0f}, {0, 0}, {100, 40})->AddComponent<TextLabel>();
    text->SetText("MMMMMMMMMMMM");  // wider than the frame, centred on its lower edge
    text->SetWrapping(false);
    text->SetFontSize(30);
    text->SetColor(Color::White());
    text->SetAlignment(TextAlignment::MiddleCenter);
    SceneObject* window = Element("Window", frame, {0.5f, 0.5f}, {0, 0}, {20, 20});
    window->AddComponent<RectMask>();
    // Unclipped, the box would cover 70..130 x 20..80. The red found at 112, 50 therefore proves
    // that the inner mask cut it.
    ColoredImage("Box", window, {0.5f, 0.5f}, {0, 0}, {60, 60}, Color::Green());
    std::unique_ptr<Texture2D> pixels = Frame();

    EXPECT_TRUE(Near(pixels->GetPixel(52, 50), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(127, 50), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(100, 50), Color::Green()));
    EXPECT_TRUE(Near(pixels->GetPixel(112, 50), Color::Red()));  // the box stops at its window
    EXPECT_TRUE(Near(pixels->GetPixel(140, 70), Color::Blue()));
    // Nothing outside the frame: not the picture's ends, the ring's outer part or the text.
    EXPECT_EQ(InkIn(*pixels, 0, 0, kWidth, 25), 0);
    EXPECT_EQ(InkIn(*pixels, 0, 75, kWidth, kHeight), 0);
    EXPECT_EQ(InkIn(*pixels, 0, 0, 50, kHeight), 0);
    EXPECT_EQ(InkIn(*pixels, 150, 0, kWidth, kHeight), 0);
    // Rows 25 to 35 lie below the picture, which starts at 35, and below the window, which starts
    // at 40, so the ink counted here is text.
    EXPECT_GT(InkIn(*pixels, 50, 25, 150, 35), 20);  // the text's upper half shows
    // Two nested masks, plain and filled images and text still go out together: clipping must not
    // split the batch.
    EXPECT_EQ(mDrawCalls, 1);

    // Without the outer mask the picture and the text run out again.
    frame->GetComponent<RectMask>()->SetEnabled(false);
    pixels = Frame();
    // Column 35 belongs to the picture, -30..130, but lies outside the frame, 50..150, so it can
    // turn red only once the frame's mask is off.
    EXPECT_TRUE(Near(pixels->GetPixel(35, 50), Color::Red()));
    EXPECT_GT(InkIn(*pixels, 150, 0, kWidth, kHeight), 0);
}

TEST_F(InterfaceRendererGLTest, SlicedImagesKeepTheirBorderAndStretchTheMiddle)
{
    // 12 x 12 pixels: a 4-pixel red frame around blue, drawn with point sampling.
    auto texture = std::make_shared<Texture2D>(12, 12, TextureFormat::RGBA32, false);
    for (int y = 0; y < 12; ++y)
    {
        for (int x = 0; x < 12; ++x)
        {
            const bool frame = x < 4 || x >= 8 || y < 4 || y >= 8;
            texture->SetPixel(x, y, frame ? Color::Red() : Color::Blue());
        }
    }
    // Point sampling keeps the change from red to blue sharp. Linear filtering would mix the two
    // near the border and make the samples close to it unreliable.
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply(false);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 12, 12), {0.5f, 0.5f});
    // The border is the same on all four sides and matches the red frame of the texture, so the
    // sliced middle is pure blue.
    sprite->SetBorder({4, 4, 4, 4});
    Image* card =
        ColoredImage("Card", &mCanvas->GetSceneObject(), {0, 0}, {60, 50}, {100, 60}, Color::White());
    // The borders stay 4 pixels wide at this size: left 10..14, right 106..110, top 76..80. The
    // samples sit just on either side of those edges. The white tint leaves the texture's colours
    // as they are.
    card->SetSprite(sprite);  // 10..110 x 20..80
    card->SetType(ImageType::Sliced);
    Image* narrow =
        ColoredImage("Narrow", &mCanvas->GetSceneObject(), {0, 0}, {150, 50}, {4, 60}, Color::White());
    // Borders of 4 + 4 need 8 pixels but the image has 4, so they are scaled by a half and no blue
    // middle remains between them.
    narrow->SetSprite(sprite);  // 148..152: both side borders shrink to 2 and meet
    narrow->SetType(ImageType::Sliced);
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(12, 50), Color::Red()));   // left border, 4 wide
    EXPECT_TRUE(Near(pixels->GetPixel(15, 50), Color::Blue()));  // the middle starts after it
    EXPECT_TRUE(Near(pixels->GetPixel(60, 50), Color::Blue()));
    EXPECT_TRUE(Near(pixels->GetPixel(107, 50), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(104, 50), Color::Blue()));
    EXPECT_TRUE(Near(pixels->GetPixel(60, 77), Color::Red()));  // top border
    EXPECT_TRUE(Near(pixels->GetPixel(60, 74), Color::Blue()));
    EXPECT_TRUE(Near(pixels->GetPixel(11, 21), Color::Red()));  // corner
    EXPECT_TRUE(Near(pixels->GetPixel(149, 50), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(151, 50), Color::Red()));

    // Without the middle only the frame is drawn; a simple image stretches the whole picture.
    card->SetFillingCenter(false);
    pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(60, 50), Color::Black()));
    EXPECT_TRUE(Near(pixels->GetPixel(12, 50), Color::Red()));
    card->SetType(ImageType::Simple);
    pixels = Frame();
    // The same pixel was blue when sliced. Now the 4 frame texels of 12 take a third of the 100
    // pixels, so red reaches from 10 to about 43.
    EXPECT_TRUE(Near(pixels->GetPixel(15, 50), Color::Red()));  // a third of the width is frame
    // The centre is back although filling it is still switched off: that setting has no effect on
    // a simple image.
    EXPECT_TRUE(Near(pixels->GetPixel(60, 50), Color::Blue()));
}

TEST_F(InterfaceRendererGLTest, TextStaysWholeInTheFrameTheGlyphAtlasStartsOver)
{
    SceneObject* root = &mCanvas->GetSceneObject();
    auto* word = Element("Word", root, {0, 0}, {50, 50}, {90, 90})->AddComponent<TextLabel>();
    word->SetText("Hg");
    word->SetFontSize(40);
    word->SetColor(Color::White());
    word->SetAlignment(TextAlignment::MiddleCenter);
    std::unique_ptr<Texture2D> reference = Frame();
    // Makes sure the reference really shows the word. Two blank images would match and the final
    // comparison would prove nothing.
    ASSERT_GT(InkIn(*reference, 0, 0, kWidth, kHeight), 100);

    // Big texts behind an empty mask take glyph room without drawing: two sets of about 60%
    // of the atlas each, the second in the frame after the first, so it fills up after the word.
    SceneObject* hidden = Element("Hidden", root, {0, 0}, {150, 50}, {0, 0});
    // The mask has zero size, so it clips away every pixel of the big labels, yet their glyphs are
    // still put into the atlas.
    hidden->AddComponent<RectMask>();
    auto bigText = [&](const std::string& name, int size) {
        auto* label = Element(name, hidden, {0, 0}, {0, 0}, {4000, 200})->AddComponent<TextLabel>();
        label->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
        label->SetWrapping(false);
        label->SetFontSize(size);
        label->SetColor(Color::White());
        return label;
    };
    TextLabel* first = bigText("First", 150);
    // The first set of glyphs takes its room in this frame. The image is not needed and is
    // dropped.
    Frame();
    // Must come before the second set is added. An inactive label needs no glyphs in the next
    // frame, but those already in the atlas keep their room until it starts over.
    first->GetSceneObject().SetActive(false);
    // One size larger than the first set, so none of its glyphs can be reused and the atlas has to
    // find room for a complete second set.
    bigText("Second", 151);
    const int resets = InterfaceRenderer::Get()->GetGlyphAtlas().GetResets();
    std::unique_ptr<Texture2D> pixels = Frame();
    // Without a reset in this very frame the case under test did not happen, so the comparison
    // below would be meaningless.
    ASSERT_GT(InterfaceRenderer::Get()->GetGlyphAtlas().GetResets(), resets);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            differing += Near(pixels->GetPixel(x, y), reference->GetPixel(x, y), 0.05f) ? 0 : 1;
        }
    }
    // The word's glyphs were placed before the atlas started over. If the word still pointed at
    // their old places, some of its pixels would differ from the reference.
    EXPECT_EQ(differing, 0);
}

// The bounds of the non-background pixels: x0, y0, x1, y1 (inclusive), or all -1.
std::array<int, 4> InkBounds(Texture2D& pixels)
{
    // -1 stands for "no ink yet" and is what the caller sees for a blank image.
    std::array<int, 4> bounds{-1, -1, -1, -1};
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const Color c = pixels.GetPixel(x, y);
            // The same threshold as in InkIn, so both helpers agree on what counts as ink.
            if (c.r + c.g + c.b <= 0.15f)
            {
                continue;
            }
            // The minimum needs the test for -1, because min(-1, 40) would stay at -1 for good.
            // The maximum does not, since max(-1, 40) is already 40.
            bounds[0] = bounds[0] < 0 ? x : std::min(bounds[0], x);
            bounds[1] = bounds[1] < 0 ? y : std::min(bounds[1], y);
            bounds[2] = std::max(bounds[2], x);
            bounds[3] = std::max(bounds[3], y);
        }
    }
    return bounds;
}

TEST_F(InterfaceRendererGLTest, LabelsAlignTheirLinesInTheirRectangle)
{
    // A 160 x 80 label at 20..180 x 10..90.
    auto* label = Element("Label", &mCanvas->GetSceneObject(), {0.5f, 0.5f}, {0, 0}, {160, 80})
                      ->AddComponent<TextLabel>();
    label->SetText("HH");
    label->SetFontSize(20);
    label->SetColor(Color::White());
    // The column and row choose which of the checks in the loop apply. Upper right, for example,
    // is 1, 1: its ink must reach x 175 and y 80.
    const struct
    {
        TextAlignment alignment;
        int column;  // -1 left, 0 centre, 1 right
        int row;     // 1 top, 0 middle, -1 bottom
    } cases[] = {
        {TextAlignment::UpperLeft, -1, 1},   {TextAlignment::UpperCenter, 0, 1},
        {TextAlignment::UpperRight, 1, 1},   {TextAlignment::MiddleLeft, -1, 0},
        {TextAlignment::MiddleCenter, 0, 0}, {TextAlignment::MiddleRight, 1, 0},
        {TextAlignment::LowerLeft, -1, -1},  {TextAlignment::LowerCenter, 0, -1},
        {TextAlignment::LowerRight, 1, -1},
    };
    for (const auto& c : cases)
    {
        label->SetAlignment(c.alignment);
        std::unique_ptr<Texture2D> pixels = Frame();
        const std::array<int, 4> ink = InkBounds(*pixels);
        const std::string what = "alignment " + std::to_string(static_cast<int>(c.alignment));
        // A blank image gives -1 for every bound and would slip through the upper limits below, so
        // it is ruled out first.
        ASSERT_GE(ink[0], 0) << what;
        // Inside the rectangle, against the edge the alignment names (a few pixels of bearing).
        EXPECT_GE(ink[0], 20) << what;
        EXPECT_LE(ink[2], 180) << what;
        EXPECT_GE(ink[1], 10) << what;
        EXPECT_LE(ink[3], 90) << what;
        const float centreX = (ink[0] + ink[2]) * 0.5f;
        const float centreY = (ink[1] + ink[3]) * 0.5f;
        // Each condition reads as "does not apply, or holds", so one set of checks serves all nine
        // alignments. The vertical limits are looser, 10 and 4 pixels against 5 and 2, because
        // capitals leave the descent of their line empty.
        EXPECT_TRUE(c.column != -1 || ink[0] <= 25) << what << " left " << ink[0];
        EXPECT_TRUE(c.column != 1 || ink[2] >= 175) << what << " right " << ink[2];
        EXPECT_TRUE(c.column != 0 || std::fabs(centreX - 100.0f) <= 2.0f) << what << " centre " << centreX;
        EXPECT_TRUE(c.row != 1 || ink[3] >= 80) << what << " top " << ink[3];
        EXPECT_TRUE(c.row != -1 || ink[1] <= 20) << what << " bottom " << ink[1];
        EXPECT_TRUE(c.row != 0 || std::fabs(centreY - 50.0f) <= 4.0f) << what << " middle " << centreY;
    }
}

TEST_F(InterfaceRendererGLTest, LabelsWrapAtSpacesBreakAtNewLinesAndBestFitShrinks)
{
    // 60 units wide: "HHH HHH HHH" at size 16 needs three lines when wrapped.
    auto* label = Element("Label", &mCanvas->GetSceneObject(), {0.5f, 0.5f}, {0, 0}, {60, 90})
                      ->AddComponent<TextLabel>();  // 70..130 x 5..95
    label->SetText("HHH HHH HHH");
    label->SetFontSize(16);
    label->SetColor(Color::White());
    label->SetAlignment(TextAlignment::MiddleCenter);
    std::unique_ptr<Texture2D> pixels = Frame();
    std::array<int, 4> wrapped = InkBounds(*pixels);
    EXPECT_GE(wrapped[0], 70);
    EXPECT_LE(wrapped[2], 130);
    // Despite its name this is the height of the whole block of three wrapped lines, from the
    // lowest to the highest ink row.
    const int lineHeight = wrapped[3] - wrapped[1];

    label->SetWrapping(false);  // one line, centred, running past both edges
    pixels = Frame();
    std::array<int, 4> single = InkBounds(*pixels);
    EXPECT_LT(single[0], 70);
    EXPECT_GT(single[2], 130);
    // One line is far lower than three, so staying under half the block's height shows that the
    // spaces no longer break the text.
    EXPECT_LT(single[3] - single[1], lineHeight / 2);

    label->SetText("HHH\nHHH\nHHH");  // own line breaks give the three lines again
    pixels = Frame();
    std::array<int, 4> broken = InkBounds(*pixels);
    EXPECT_NEAR(broken[3] - broken[1], lineHeight, 2);

    // Best fit: a size too large for the rectangle shrinks until the lines fit it.
    label->SetText("HHHHHHHH");
    label->SetFontSize(60);
    // Wrapping is still off and the text has no spaces, so the eight letters must fit the 60 units
    // on one line. That forces the size well below 60.
    label->SetBestFit(true);
    pixels = Frame();
    std::array<int, 4> fitted = InkBounds(*pixels);
    EXPECT_GE(fitted[0], 69);
    EXPECT_LE(fitted[2], 131);
    // Guards the other side: text shrunk much further than needed would also fit, but would not
    // fill two thirds of the width.
    EXPECT_GT(fitted[2] - fitted[0], 40);
}

TEST_F(InterfaceRendererGLTest, ImagesTintTheirSpriteAndCanKeepItsAspect)
{
    // A 2 x 1 sprite: left texel yellow, right texel cyan.
    auto texture = std::make_shared<Texture2D>(2, 1, TextureFormat::RGBA32, false);
    texture->SetPixel(0, 0, {1.0f, 1.0f, 0.0f, 1.0f});
    texture->SetPixel(1, 0, {0.0f, 1.0f, 1.0f, 1.0f});
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply(false);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 2, 1), {0.5f, 0.5f});
    Image* tinted = ColoredImage("Tinted", &mCanvas->GetSceneObject(), {0, 0}, {50, 50}, {80, 80},
                                 {1.0f, 0.5f, 1.0f, 1.0f});  // 10..90
    tinted->SetSprite(sprite);
    Image* kept =
        ColoredImage("Kept", &mCanvas->GetSceneObject(), {0, 0}, {150, 50}, {80, 80}, Color::White());
    kept->SetSprite(sprite);  // 110..190 x 10..90; kept 2:1 it spans y 30..70
    kept->SetPreservingAspect(true);
    std::unique_ptr<Texture2D> pixels = Frame();
    // The tint multiplies the texel: yellow 1, 1, 0 times 1, 0.5, 1 gives 1, 0.5, 0, and cyan
    // gives 0, 0.5, 1. Both points lie near the top or bottom of the square, so they also show
    // that this image is stretched over all of it.
    EXPECT_TRUE(Near(pixels->GetPixel(30, 80), {1.0f, 0.5f, 0.0f, 1.0f}, 0.03f));
    EXPECT_TRUE(Near(pixels->GetPixel(70, 20), {0.0f, 0.5f, 1.0f, 1.0f}, 0.03f));
    EXPECT_TRUE(Near(pixels->GetPixel(130, 50), {1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Near(pixels->GetPixel(170, 50), {0.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(Near(pixels->GetPixel(130, 32), {1.0f, 1.0f, 0.0f, 1.0f}));
    // Just outside the 40-pixel band on either side. Without the kept aspect these two points
    // would be yellow.
    EXPECT_TRUE(Near(pixels->GetPixel(130, 27), Color::Black()));
    EXPECT_TRUE(Near(pixels->GetPixel(130, 73), Color::Black()));

    // A half-transparent tint blends over what lies below.
    tinted->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    pixels = Frame();
    // Yellow at half opacity over the black background gives 0.5, 0.5, 0.
    EXPECT_TRUE(Near(pixels->GetPixel(30, 50), {0.5f, 0.5f, 0.0f, 1.0f}, 0.03f));
}

TEST_F(InterfaceRendererGLTest, FillsRunFromTheirOriginInTheirDirection)
{
    Image* image = ColoredImage("Fill", &mCanvas->GetSceneObject(), {0, 0}, {100, 50}, {80, 80},
                                Color::White());  // 60..140 x 10..90
    image->SetType(ImageType::Filled);
    // One pixel that must be lit and one that must stay dark for each fill. A quarter of 80 is 20,
    // so a vertical fill from the bottom covers 10..30: y 15 is lit, 35 is dark. The meaning of
    // the origin depends on the method: 1 is the top or the right for straight fills, while 2 is
    // the top and 3 the left for radial ones. A negative lit point means that nothing should be
    // lit.
    const struct
    {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 lit;
        Vector2 dark;
    } cases[] = {
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.25f, {100, 15}, {100, 35}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.25f, {100, 85}, {100, 65}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {135, 50}, {115, 50}},
        {"radial from the top, clockwise", FillMethod::Radial360, 2, true, 0.25f, {130, 80}, {70, 80}},
        {"radial from the top, counter-clockwise",
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         {70, 80},
         {130, 80}},
        {"radial from the left, half", FillMethod::Radial360, 3, true, 0.5f, {100, 80}, {100, 20}},
        {"nothing at zero", FillMethod::Horizontal, 0, true, 0.0f, {-1, -1}, {65, 50}},
    };
    for (const auto& c : cases)
    {
        // The image is shared by all cases, so every fill setting is written each time; one left
        // out would carry over from the case before.
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        std::unique_ptr<Texture2D> pixels = Frame();
        if (c.lit.x >= 0.0f)
        {
            EXPECT_TRUE(
                Near(pixels->GetPixel(static_cast<int>(c.lit.x), static_cast<int>(c.lit.y)), Color::White()))
                << c.what;
        }
        EXPECT_TRUE(
            Near(pixels->GetPixel(static_cast<int>(c.dark.x), static_cast<int>(c.dark.y)), Color::Black()))
            << c.what;
    }
}

// Puts the canvas into the world and turns its badges to the camera. The camera keeps its default
// pose, from which a badge on the positive z axis appears at the screen's centre.
class WorldInterfaceGLTest : public InterfaceRendererGLTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, since it creates the canvas that is changed here.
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
        // The layout stays 100 x 100 and the scale does the sizing: a world size of 0.2 gives a
        // scale of 0.002. Children can therefore be laid out in the same units whatever the
        // badge's size.
        badge->GetTransform().SetLocalScale(Vector3::One() * (worldSize / 100.0f));
        auto* image = badge->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
};

TEST_F(WorldInterfaceGLTest, NearerBadgesCoverFartherOnesWhateverTheirOrder)
{
    // The near badge is added first, so drawing in the order of creation would paint the far one
    // over it. Seen from the camera their sizes are 0.2 / 1 and 0.8 / 2, so the far one looks
    // twice as large and shows around the near one.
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
    // The camera turns after the badge was placed, so the badge's facing has to follow the camera
    // at the time of drawing. Left unturned, its plane would be seen from the side and cover
    // almost no pixels.
    mCamera->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(100, 50), Color::Blue()));
    EXPECT_GT(InkIn(*pixels, 0, 0, kWidth, kHeight), 200);
    // Behind the camera: nothing, and no screen rectangle.
    mCamera->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
    pixels = Frame();
    EXPECT_EQ(InkIn(*pixels, 0, 0, kWidth, kHeight), 0);
    // A badge behind the camera has no place on the screen, which is reported as an empty optional
    // and not as an empty rectangle.
    EXPECT_FALSE(Canvas::GetScreenRect(*GetScene().Find("Canvas/Right")).has_value());
}

TEST_F(WorldInterfaceGLTest, BadgesBeyondTheFarPlaneShowAndThoseBeforeTheNearPlaneDoNot)
{
    // The headset's badges lie 2500 units out, far beyond a camera's usual far plane.
    mCamera->SetClipPlanes(0.5f, 1000.0f);
    // Its apparent size is 500 / 2500 = 0.2, large enough to cover the centre of the screen
    // despite the distance.
    Badge("Far", {0.0f, 0.0f, 2500.0f}, 500.0f, Color::Blue());
    Image* near = Badge("Near", {0.0f, 0.0f, 0.25f}, 0.2f, Color::Red());
    std::unique_ptr<Texture2D> pixels = Frame();
    // The near badge lies at 0.25, before the near plane at 0.5. Had it been drawn, it would cover
    // the centre in red, so blue confirms both halves of the rule at once.
    EXPECT_TRUE(Near(pixels->GetPixel(100, 50), Color::Blue()));
    near->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.75f});
    pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(100, 50), Color::Red()));
}

TEST_F(WorldInterfaceGLTest, ZoomingKeepsBadgeLabelsToAFewGlyphSizes)
{
    // A label of about 52 pixels at 60 degrees grows to about 57 pixels over a slow zoom to 55.
    Image* badge = Badge("Badge", {0.0f, 0.0f, 1.0f}, 1.0f, Color::Black());
    SceneObject* text = GetScene().CreateObject("Label", &badge->GetTransform());
    text->AddComponent<RectLayout>()->SetSizeDelta({100, 100});
    auto* label = text->AddComponent<TextLabel>();
    label->SetText("Wm");
    // The badge is one unit wide at distance one, so the label is 0.6 units high. At 60 degrees a
    // unit takes 50 / tan(30°), about 86.6 pixels, which gives the 52; at 55 degrees it takes
    // about 96, which gives the 57.
    label->SetFontSize(60);
    label->SetColor(Color::White());
    label->SetAlignment(TextAlignment::MiddleCenter);
    GlyphAtlas& atlas = InterfaceRenderer::Get()->GetGlyphAtlas();
    mCamera->SetFieldOfView(60.0f);
    std::unique_ptr<Texture2D> pixels = Frame();
    // Counted after the first frame, so the glyphs of the starting size are part of the base and
    // only later sizes show up in the difference.
    const std::size_t glyphs = atlas.GetGlyphCount();
    const int resets = atlas.GetResets();
    // Steps of a quarter are exact in a float, so the loop does reach 55 and draws 20 frames.
    for (float fov = 59.75f; fov >= 55.0f; fov -= 0.25f)
    {
        mCamera->SetFieldOfView(fov);
        pixels = Frame();
        ASSERT_GT(InkIn(*pixels, 0, 0, kWidth, kHeight), 50) << fov;
    }
    // A reset would empty the atlas and make the two glyph counts incomparable.
    ASSERT_EQ(atlas.GetResets(), resets);
    // The text has two different letters, so two more sizes add 4 glyphs. A new size for each
    // pixel from 52 to 57 would add about 10.
    EXPECT_LE(atlas.GetGlyphCount() - glyphs, 4u);  // two more sizes at most, not one per pixel
}

TEST_F(WorldInterfaceGLTest, FiftyBadgesWithLabelsTakeOneDraw)
{
    for (int i = 0; i < 50; ++i)
    {
        // The angles run from -0.5 to 0.48 radians on a circle of radius one around the camera.
        // Neighbours are about 0.02 units apart and 0.1 wide, so the badges overlap heavily and
        // their order matters even within a single draw.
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

TEST_F(WorldInterfaceGLTest, AMaskOnABadgeClipsItsContentInTheBadgePlane)
{
    // A card 0.4 wide two units ahead (40 pixels on this camera) with a much wider picture.
    Image* card = Badge("Card", {0.0f, 0.0f, 2.0f}, 0.4f, {0.0f, 0.0f, 0.0f, 0.0f});
    card->GetSceneObject().AddComponent<RectMask>();
    SceneObject* picture = GetScene().CreateObject("Picture", &card->GetTransform());
    // 400 units at a scale of 0.004 make 1.6 world units, four times the card's width, so the
    // picture reaches far past both sides.
    picture->AddComponent<RectLayout>()->SetSizeDelta({400, 50});
    picture->AddComponent<Image>()->SetColor(Color::Red());
    std::unique_ptr<Texture2D> pixels = Frame();
    std::optional<Rect> rect = Canvas::GetScreenRect(card->GetSceneObject());
    ASSERT_TRUE(rect.has_value());
    // Rounded inwards to whole pixels. The checks then leave a pixel or so free around each edge,
    // where a pixel may be covered in part.
    const int left = static_cast<int>(std::ceil(rect->x));
    const int right = static_cast<int>(std::floor(rect->x + rect->width));
    EXPECT_TRUE(Near(pixels->GetPixel(100, 50), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(left + 1, 50), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(right - 2, 50), Color::Red()));
    EXPECT_EQ(InkIn(*pixels, 0, 0, left - 1, kHeight), 0);
    EXPECT_EQ(InkIn(*pixels, right + 1, 0, kWidth, kHeight), 0);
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
    // 4 texels at 4 pixels per unit give one unit, and the pivot in the middle puts the change
    // from red to blue at the screen's centre column, x 100.
    renderer->SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f));
    std::unique_ptr<Texture2D> pixels = Frame();
    EXPECT_TRUE(Near(pixels->GetPixel(90, 50), Color::Red()));
    EXPECT_TRUE(Near(pixels->GetPixel(110, 50), Color::Blue()));

    renderer->SetFlipX(true);
    renderer->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    pixels = Frame();
    // Flipping swaps the two halves about that centre, and half opacity over black halves the
    // colour: blue on the left becomes 0, 0, 0.5.
    EXPECT_TRUE(Near(pixels->GetPixel(90, 50), {0.0f, 0.0f, 0.5f, 1.0f}, 0.03f));
    EXPECT_TRUE(Near(pixels->GetPixel(110, 50), {0.5f, 0.0f, 0.0f, 1.0f}, 0.03f));
}

}  // namespace
}  // namespace Quorvane::Engine
