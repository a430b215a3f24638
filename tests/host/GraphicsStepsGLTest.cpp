// The player's drawing steps, through the player binary: "show" puts a picture on the sky and
// "screenshot" writes what the main camera (or one eye of the headset view) sees, at the
// --width x --height screen size.

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "tests/support/GraphicsTestFixture.h"

namespace {

using namespace Quorvane;
using namespace Quorvane::Engine;

class GraphicsStepsGLTest : public TestSupport::GraphicsTestFixture
{
protected:
    void SetUp() override
    {
        GraphicsTestFixture::SetUp();
        mFolder = std::filesystem::temp_directory_path() / ("quorvane-steps-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mFolder);
        GraphicsTestFixture::TearDown();
    }

    int RunPlayer(const std::string& script, const std::string& options)
    {
        std::string scriptPath = (mFolder / "script.jsonl").string();
        std::ofstream(scriptPath) << script;
        std::string command = std::string(QUORVANE_PLAYER_PATH) + " --script " + scriptPath + " --out " +
                              (mFolder / "out.jsonl").string() + " " + options + " 2>/dev/null";
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::string Output() const
    {
        std::ifstream file(mFolder / "out.jsonl");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static std::unique_ptr<Texture2D> ReadPicture(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
        auto picture = std::make_unique<Texture2D>(1, 1, TextureFormat::RGBA32, false);
        EXPECT_TRUE(picture->LoadImage(bytes)) << path;
        return picture;
    }

    std::filesystem::path mFolder;
};

TEST_F(GraphicsStepsGLTest, ShowThenScreenshotWritesTheViewAtTheScreenSize)
{
    std::string picture = (mFolder / "pano.png").string();
    std::vector<std::uint8_t> png = TestSupport::MakeDirectionPicture(256, 128)->EncodeToPNG();
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::string shot = (mFolder / "shot.png").string();
    std::string script =
        "{\"show\": \"" + picture + "\"}\n{\"frames\": 2}\n{\"screenshot\": \"" + shot + "\"}\n";
    ASSERT_EQ(RunPlayer(script, "--width 96 --height 48"), 0);
    EXPECT_NE(Output().find("[Player.Screenshot] Wrote " + shot), std::string::npos) << Output();

    std::ifstream file(shot, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Texture2D view(1, 1, TextureFormat::RGBA32, false);
    ASSERT_TRUE(view.LoadImage(bytes));
    EXPECT_EQ(view.GetWidth(), 96);
    EXPECT_EQ(view.GetHeight(), 48);
    // The default camera looks ahead (+z): the centre of the view shows the front's colour.
    Color centre = Color::Lerp(view.GetPixel(47, 23), view.GetPixel(48, 24), 0.5f);
    EXPECT_LT(TestSupport::ColorDistance(centre, TestSupport::DirectionColor(Vector3::Forward())), 0.05f);

    // Every pixel shows the direction its ray looks along (a 60 degree vertical field of view,
    // rows counted from the bottom), so a mirrored, upside-down or turned view fails.
    float halfHeight = std::tan(30.0f * 3.14159265f / 180.0f);
    float aspect = 96.0f / 48.0f;
    int wrong = 0;
    for (int y = 2; y < 48; y += 5)
    {
        for (int x = 2; x < 96; x += 5)
        {
            Vector3 ray((2.0f * (x + 0.5f) / 96.0f - 1.0f) * halfHeight * aspect,
                        (2.0f * (y + 0.5f) / 48.0f - 1.0f) * halfHeight, 1.0f);
            float distance =
                TestSupport::ColorDistance(view.GetPixel(x, y), TestSupport::DirectionColor(ray));
            wrong += distance < 0.06f ? 0 : 1;
            EXPECT_LT(distance, 0.06f) << "pixel " << x << ", " << y;
            if (wrong > 5)
            {
                return;
            }
        }
    }
}

TEST_F(GraphicsStepsGLTest, APartialPanoramaKeepsItsAngularSizeInTheScreenshot)
{
    // The fixture covers 90 degrees across and 45 up and down of the full sphere, centred ahead.
    std::string shot = (mFolder / "partial.png").string();
    std::string script = std::string("{\"show\": \"") + QUORVANE_XMP_FIXTURES_DIR + "/partial.jpg\"}\n" +
                         "{\"frames\": 2}\n{\"screenshot\": \"" + shot + "\"}\n";
    ASSERT_EQ(RunPlayer(script, "--width 200 --height 100"), 0);
    std::ifstream file(shot, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Texture2D view(1, 1, TextureFormat::RGBA32, false);
    ASSERT_TRUE(view.LoadImage(bytes));
    // A 60-degree vertical view at 2:1: a direction (yaw, pitch) on the horizon row or centre
    // column lands tan(angle) / tan(30 degrees) of the half size away from the centre.
    auto column = [](float degrees) {
        return static_cast<int>(100.0f + 100.0f * std::tan(degrees * 3.14159265f / 180.0f) /
                                             (2.0f * std::tan(30.0f * 3.14159265f / 180.0f)));
    };
    auto row = [](float degrees) {
        return static_cast<int>(50.0f + 50.0f * std::tan(degrees * 3.14159265f / 180.0f) /
                                            std::tan(30.0f * 3.14159265f / 180.0f));
    };
    const Color green(40 / 255.0f, 200 / 255.0f, 60 / 255.0f);
    const Color black(0.0f, 0.0f, 0.0f);
    struct Case
    {
        int x;
        int y;
        Color expected;
    };
    const Case cases[] = {
        {column(0), row(0), green},   {column(40), row(0), green},  {column(-40), row(0), green},
        {column(50), row(0), black},  {column(-50), row(0), black}, {column(0), row(19), green},
        {column(0), row(-19), green}, {column(0), row(26), black},  {column(0), row(-26), black},
    };
    for (const Case& c : cases)
    {
        EXPECT_LT(TestSupport::ColorDistance(view.GetPixel(c.x, c.y), c.expected), 0.12f)
            << c.x << ", " << c.y;
    }
}

TEST_F(GraphicsStepsGLTest, AStereoCameraPhotoShowsEachEyeItsOwnPicture)
{
    // The fixture's main picture is reddish, its right-eye payload bluish; a plain JPEG is mono.
    std::string script;
    for (const char* picture : {"stereo", "stereo-right"})
    {
        script += std::string("{\"show\": \"") + QUORVANE_XMP_FIXTURES_DIR + "/" + picture + ".jpg\"}\n" +
                  "{\"frames\": 2}\n";
        for (const char* eye : {"left", "right"})
        {
            script += "{\"screenshot\": \"" +
                      (mFolder / (std::string(picture) + "-" + eye + ".png")).string() + "\", \"eye\": \"" +
                      eye + "\"}\n";
        }
    }
    ASSERT_EQ(RunPlayer(script, "--width 64 --height 32"), 0) << Output();
    const Color red(200 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    const Color blue(40 / 255.0f, 60 / 255.0f, 200 / 255.0f);
    struct Case
    {
        const char* shot;
        Color expected;
    };
    const Case cases[] = {
        {"stereo-left.png", red},
        {"stereo-right.png", blue},
        {"stereo-right-left.png", blue},
        {"stereo-right-right.png", blue},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Texture2D> view = ReadPicture((mFolder / c.shot).string());
        ASSERT_EQ(view->GetWidth(), 64) << c.shot;
        // The fixtures are noisy: the average of a block at the centre.
        Color sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (int y = 12; y < 20; ++y)
        {
            for (int x = 24; x < 40; ++x)
            {
                sum = sum + view->GetPixel(x, y) * (1.0f / 128.0f);
            }
        }
        EXPECT_LT(TestSupport::ColorDistance(sum, c.expected), 0.1f) << c.shot;
    }
}

TEST_F(GraphicsStepsGLTest, StepsWithoutAPathAreRefused)
{
    EXPECT_EQ(RunPlayer("{\"screenshot\": \"\"}\n", ""), 2);
    EXPECT_EQ(RunPlayer("{\"show\": 3}\n", ""), 2);
    EXPECT_EQ(RunPlayer("{\"screenshot\": \"a.png\", \"eye\": \"middle\"}\n", ""), 2);
}

}  // namespace
