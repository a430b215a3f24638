// The sample tour end to end through the player: start-up, the preview request, the panorama on
// screen, the back key and the host's screen handed back; and the on-screen back button tapped
// through the event router.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "tests/host/PlayerRun.h"

using Quorvane::Testing::PlayerRun;
using Quorvane::Testing::RunPlayerScript;

namespace {

std::string TourFolder() { return std::string(QUORVANE_SAMPLES_DIR) + "/tour"; }

// The module writes into its data folder (stored settings): each run gets its own copy.
std::string DeviceCopy()
{
    std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                 ("tour-device-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(copy);
    std::filesystem::copy(TourFolder() + "/device", copy, std::filesystem::copy_options::recursive);
    return copy.string();
}

std::string ScreenshotPath()
{
    return (std::filesystem::temp_directory_path() / ("tour-" + std::to_string(::getpid()) + ".png"))
        .string();
}

// The tour's script with its placeholders filled in; `replace` swaps one step for others.
std::string TourScript(const std::string& find = "", const std::string& replace = "")
{
    std::ifstream file(TourFolder() + "/tour.jsonl");
    std::stringstream text;
    text << file.rdbuf();
    std::string script = text.str();
    auto fill = [&](const std::string& key, const std::string& value) {
        for (std::size_t at; (at = script.find(key)) != std::string::npos;)
        {
            script.replace(at, key.size(), value);
        }
    };
    fill("{tour}", TourFolder());
    fill("{out}/tour-panorama.png", ScreenshotPath());
    if (!find.empty())
    {
        fill(find, replace);
    }
    return script;
}

std::vector<nlohmann::json> BridgeCalls(const PlayerRun& run, const std::string& method)
{
    std::vector<nlohmann::json> calls;
    for (const auto& line : run.With("bridge"))
    {
        if (line["bridge"]["method"] == method)
        {
            calls.push_back(line);
        }
    }
    return calls;
}

long long FrameOf(const PlayerRun& run, const std::string& text)
{
    for (const auto& line : run.lines)
    {
        if (line.value("text", "") == text)
        {
            return line["frame"].get<long long>();
        }
    }
    return -1;
}

}  // namespace

TEST(SampleTourGLTest, ThePreviewRequestShowsThePanoramaAndTheBackKeyHandsTheScreenBack)
{
    std::filesystem::remove(ScreenshotPath());
    std::string device = DeviceCopy();
    PlayerRun run = RunPlayerScript(TourScript(), "--data " + device);
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<nlohmann::json> ready = BridgeCalls(run, "launchMainFragment");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0]["bridge"]["args"], nlohmann::json({"activity", "LoginFragment"}));
    EXPECT_GE(FrameOf(run, "[MainController.OnEnterPreview]"), 1);
    EXPECT_TRUE(run.HasLog("[MainController.OnReceivePhotoPickCommand] Path = " + device +
                           "/Quorvane/.FolderList/TourMaple01/HighQuality/TourLiving.jpg"));

    std::vector<nlohmann::json> hide = BridgeCalls(run, "hideZentilFragment");
    ASSERT_EQ(hide.size(), 1u);
    EXPECT_EQ(hide[0]["bridge"]["args"], nlohmann::json({"activity", "ListingFragment", "preivew"}));
    // One frame passes between the back key and hiding the module.
    EXPECT_GT(hide[0]["frame"].get<long long>(), FrameOf(run, "[MainController.OnLeavePreview]"));
    for (const auto& line : run.lines)
    {
        EXPECT_EQ(line.dump().find("sample-token-0000"), std::string::npos) << line.dump();
    }

    // The screenshot shows the living room's picture, not an empty sky.
    std::ifstream png(ScreenshotPath(), std::ios::binary);
    ASSERT_TRUE(png) << "no screenshot";
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    Quorvane::Engine::Texture2D picture(2, 2, Quorvane::Engine::TextureFormat::RGBA32, false);
    ASSERT_TRUE(picture.LoadImage(bytes));
    EXPECT_EQ(picture.GetWidth(), 1280);
    EXPECT_EQ(picture.GetHeight(), 720);
    float darkest = 1.0f;
    float brightest = 0.0f;
    for (int y = 0; y < picture.GetHeight(); y += 36)
    {
        for (int x = 0; x < picture.GetWidth(); x += 64)
        {
            Quorvane::Engine::Color c = picture.GetPixel(x, y);
            float light = (c.r + c.g + c.b) / 3.0f;
            darkest = std::min(darkest, light);
            brightest = std::max(brightest, light);
        }
    }
    EXPECT_GT(brightest - darkest, 0.3f) << "the screenshot is flat";
    std::filesystem::remove(ScreenshotPath());
}

TEST(SampleTourGLTest, TappingTheOnScreenBackButtonLeavesThePreviewLikeTheBackKey)
{
    PlayerRun run = RunPlayerScript(TourScript("{\"host\": \"OnBackToNative\", \"arg\": \"\"}",
                                               "{\"click\": \"Canvas/SuperView/BackButtons/ButtonBackL\"}"),
                                    "--data " + DeviceCopy());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.With("error").empty());
    std::vector<nlohmann::json> hide = BridgeCalls(run, "hideZentilFragment");
    ASSERT_EQ(hide.size(), 1u);
    EXPECT_EQ(hide[0]["bridge"]["args"][2], "preivew");
    EXPECT_FALSE(run.HasLog("[MainController.OnReceiveBackNativeCommand]"));
    std::filesystem::remove(ScreenshotPath());
}

TEST(SampleTourGLTest, APictureTheHostSavedIsRewrittenAndTheHostToldWhereItIs)
{
    // A copy: the picture is rewritten in place.
    std::filesystem::path picture =
        std::filesystem::temp_directory_path() / ("saved-" + std::to_string(::getpid()) + ".jpg");
    std::filesystem::copy_file(
        TourFolder() + "/device/Quorvane/.FolderList/TourMaple01/HighQuality/TourCourt.jpg", picture,
        std::filesystem::copy_options::overwrite_existing);
    PlayerRun run = RunPlayerScript("{\"frames\":1}\n{\"host\":\"OnPictureSaved\",\"arg\":\"" +
                                    picture.string() + "\"}\n{\"seconds\":2}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> order;
    for (const auto& line : run.lines)
    {
        std::string text = line.value("text", "");
        if (text.starts_with("[MainController.OnReceivePhotoBlurCommand]"))
        {
            order.push_back(text);
        }
        if (line.contains("bridge") && line["bridge"]["method"] == "sucSaveWebPhoto")
        {
            EXPECT_EQ(line["bridge"]["args"], nlohmann::json::array({picture.string()}));
            order.push_back("sucSaveWebPhoto");
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{
                         "[MainController.OnReceivePhotoBlurCommand] Path = " + picture.string(),
                         "[MainController.OnReceivePhotoBlurCommand] Final path = " + picture.string(),
                         "sucSaveWebPhoto"}));
    std::filesystem::remove(picture);
}
