// The player's drawing steps, through the player binary: "show" puts a picture on the sky and
// "screenshot" writes what the main camera sees, at the --width x --height screen size.

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

TEST_F(GraphicsStepsGLTest, StepsWithoutAPathAreRefused)
{
    EXPECT_EQ(RunPlayer("{\"screenshot\": \"\"}\n", ""), 2);
    EXPECT_EQ(RunPlayer("{\"show\": 3}\n", ""), 2);
}

}  // namespace
