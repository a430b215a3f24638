// The sample tour end to end through the player: start-up, the preview request, the panorama on
// screen, the back key and the host's screen handed back; and the on-screen back button tapped
// through the event router.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include <sys/stat.h>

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

std::string ScreenshotPath(const std::string& name = "panorama")
{
    return (std::filesystem::temp_directory_path() /
            ("tour-" + name + "-" + std::to_string(::getpid()) + ".png"))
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
    fill("{out}/tour-courtyard.png", ScreenshotPath("courtyard"));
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

int CountLog(const PlayerRun& run, const std::string& text)
{
    int count = 0;
    for (const auto& line : run.lines)
    {
        count += line.value("text", "") == text ? 1 : 0;
    }
    return count;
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

std::string LivingRoomPicture()
{
    return TourFolder() + "/device/Quorvane/.FolderList/TourMaple01/HighQuality/TourLiving.jpg";
}

std::unique_ptr<Quorvane::Engine::Texture2D> DecodeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto picture =
        std::make_unique<Quorvane::Engine::Texture2D>(2, 2, Quorvane::Engine::TextureFormat::RGBA32, false);
    return picture->LoadImage(bytes) ? std::move(picture) : nullptr;
}

// How far the screenshot is from the panorama seen by a level camera with a 60 degree vertical
// field of view turned by `yaw` degrees (engine frame: +z ahead, positive yaw turns right): the
// median largest channel difference over a grid of pixels (the median, so that the interface
// drawn over part of the view does not count). `mirror` looks at the picture mirrored
// left to right, the view a wrongly wound sky would give; `upsideDown` compares the screenshot
// turned by 180 degrees.
float ViewError(Quorvane::Engine::Texture2D& shot, Quorvane::Engine::Texture2D& panorama, float yaw,
                bool mirror = false, bool upsideDown = false)
{
    using Quorvane::Engine::Color;
    const float pi = 3.14159265f;
    float halfHeight = std::tan(30.0f * pi / 180.0f);
    float aspect = static_cast<float>(shot.GetWidth()) / static_cast<float>(shot.GetHeight());
    float turn = yaw * pi / 180.0f;
    std::vector<float> differences;
    for (int y = 18; y < shot.GetHeight(); y += 36)
    {
        for (int x = 16; x < shot.GetWidth(); x += 32)
        {
            // Rows of a decoded picture count from the bottom.
            float cx = (2.0f * (x + 0.5f) / shot.GetWidth() - 1.0f) * halfHeight * aspect;
            float cy = (2.0f * (y + 0.5f) / shot.GetHeight() - 1.0f) * halfHeight;
            float dx = cx * std::cos(turn) + std::sin(turn);
            float dz = -cx * std::sin(turn) + std::cos(turn);
            float length = std::sqrt(dx * dx + cy * cy + dz * dz);
            float u = 0.5f + std::atan2(dx, dz) / (2.0f * pi);
            float v = 0.5f + std::asin(cy / length) / pi;
            u = mirror ? 1.0f - u : u;
            u -= std::floor(u);
            Color expected = panorama.GetPixelBilinear(u, v);
            Color seen = upsideDown ? shot.GetPixel(shot.GetWidth() - 1 - x, shot.GetHeight() - 1 - y)
                                    : shot.GetPixel(x, y);
            differences.push_back(std::max({std::abs(seen.r - expected.r), std::abs(seen.g - expected.g),
                                            std::abs(seen.b - expected.b)}));
        }
    }
    auto middle = differences.begin() + static_cast<std::ptrdiff_t>(differences.size() / 2);
    std::nth_element(differences.begin(), middle, differences.end());
    return *middle;
}

// The screenshot shows the panorama for the rig's yaw, and is clearly closer to it than to a view
// turned by 20 or 180 degrees, mirrored or upside down.
void ExpectTheViewAtYaw(const std::string& screenshot, float yaw)
{
    std::unique_ptr<Quorvane::Engine::Texture2D> shot = DecodeFile(screenshot);
    std::unique_ptr<Quorvane::Engine::Texture2D> panorama = DecodeFile(LivingRoomPicture());
    ASSERT_NE(shot, nullptr) << "no screenshot";
    ASSERT_NE(panorama, nullptr);
    ASSERT_EQ(shot->GetWidth(), 1280);
    ASSERT_EQ(shot->GetHeight(), 720);
    float error = ViewError(*shot, *panorama, yaw);
    EXPECT_LT(error, 0.05f) << "the view is not the panorama at yaw " << yaw;
    for (float wrong : {yaw - 20.0f, yaw + 20.0f, yaw + 180.0f})
    {
        EXPECT_GT(ViewError(*shot, *panorama, wrong), error * 2.0f + 0.02f) << "yaw " << wrong;
    }
    EXPECT_GT(ViewError(*shot, *panorama, yaw, true), error * 2.0f + 0.02f) << "mirrored";
    EXPECT_GT(ViewError(*shot, *panorama, yaw, false, true), error * 2.0f + 0.02f) << "upside down";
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
    // The living room's stored default rotation, yaw 90 in the web viewer's frame, is yaw 0 here.
    ExpectTheViewAtYaw(ScreenshotPath(), 0.0f);
    std::filesystem::remove(ScreenshotPath());
}

TEST(SampleTourGLTest, TheViewTurnsToThePanoramasDefaultRotation)
{
    // Stored yaw y in the web viewer's frame is yaw 90 - y here: 30 gives 60, -45 gives 135.
    for (auto [stored, yaw] : {std::pair{"30.0", 60.0f}, std::pair{"-45.0", 135.0f}})
    {
        SCOPED_TRACE(stored);
        std::filesystem::remove(ScreenshotPath());
        PlayerRun run = RunPlayerScript(
            TourScript("\"panoramaRotation\":{\"x\":0.0,\"y\":90.0,\"z\":0.0}",
                       std::string("\"panoramaRotation\":{\"x\":0.0,\"y\":") + stored + ",\"z\":0.0}"),
            "--data " + DeviceCopy());
        ASSERT_EQ(run.status, 0) << run.errors;
        ExpectTheViewAtYaw(ScreenshotPath(), yaw);
    }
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

TEST(SampleTourGLTest, LeavingVrByTheBackKeyTakesTheVrEntryOffTheBackStack)
{
    // Whichever road leaves VR, the next back leaves the preview.
    PlayerRun run = RunPlayerScript(
        TourScript("{\"seconds\": 3}",
                   "{\"seconds\": 1.5}\n{\"click\": \"Canvas/Preview/ButtonControl/ButtonEnterVR\"}\n"
                   "{\"seconds\": 2}\n{\"key\": \"escape\"}\n{\"frames\": 5}") +
            "{\"host\": \"OnBackToNative\", \"arg\": \"\"}\n{\"frames\": 3}\n",
        "--data " + DeviceCopy());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.With("error").empty());
    EXPECT_EQ(CountLog(run, "[MainController.OnEnterVR]"), 1);
    EXPECT_EQ(CountLog(run, "[MainController.OnLeaveVR]"), 1);
    std::vector<nlohmann::json> hide = BridgeCalls(run, "hideZentilFragment");
    ASSERT_EQ(hide.size(), 1u);
    // The first back after the escape leaves the preview; the second finds the stack empty.
    EXPECT_LT(FrameOf(run, "[MainController.OnLeavePreview]"),
              FrameOf(run, "[BackStateController.Pop] State stack is empty"));
    EXPECT_EQ(CountLog(run, "[MainController.OnLeavePreview]"), 1);
    std::filesystem::remove(ScreenshotPath());
}

TEST(SampleTourGLTest, TheFallbackAfterAGoodPreviewStartsFromTheDefaultInterface)
{
    PlayerRun run = RunPlayerScript(
        TourScript() +
            "{\"host\": \"OnPhotoPick\", \"arg\": \"not a request\"}\n{\"seconds\": 1.5}\n"
            "{\"dump\": \"scene\"}\n"
            "{\"click\": \"Canvas/Preview/ButtonControl/ButtonEditImage\"}\n{\"frames\": 3}\n",
        "--data " + DeviceCopy());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.With("error").empty());
    // The empty preview has no VR button and no editor buttons, and edit-image asks for a local edit.
    std::vector<nlohmann::json> dumps = run.With("objects");
    ASSERT_EQ(dumps.size(), 1u);
    auto activeOf = [&dumps](const std::string& name) {
        std::function<const nlohmann::json*(const nlohmann::json&)> find =
            [&](const nlohmann::json& list) -> const nlohmann::json* {
            for (const auto& entry : list)
            {
                if (entry["name"] == name)
                {
                    return &entry;
                }
                if (const nlohmann::json* found =
                        entry.contains("children") ? find(entry["children"]) : nullptr)
                {
                    return found;
                }
            }
            return nullptr;
        };
        const nlohmann::json* entry = find(dumps[0]["objects"]);
        EXPECT_NE(entry, nullptr) << name;
        return entry != nullptr && (*entry)["active"].get<bool>();
    };
    EXPECT_FALSE(activeOf("ButtonEnterVR"));
    EXPECT_FALSE(activeOf("FunctionButtons"));
    EXPECT_TRUE(activeOf("ButtonEditImage"));
    std::vector<std::string> events;
    for (const auto& line : BridgeCalls(run, "sendEventToListener"))
    {
        events.push_back(nlohmann::json::parse(line["bridge"]["args"][0].get<std::string>())["action"]);
    }
    EXPECT_EQ(events, std::vector<std::string>{"editImage"});
    std::filesystem::remove(ScreenshotPath());
}

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(SampleTourGLTest, ARewriteThatFailsIsToldBeforeTheAnswerAndLeavesTheFileAsItWas)
{
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("rewrite-failures-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string good = TourFolder() + "/device/Quorvane/.FolderList/TourMaple01/HighQuality/TourCourt.jpg";
    fs::copy_file(good, folder / "good.jpg");
    fs::create_directory(folder / "folder.jpg");
    ASSERT_EQ(::mkfifo((folder / "fifo.jpg").c_str(), 0600), 0);
    fs::create_symlink(folder / "good.jpg", folder / "link.jpg");
    std::ofstream(folder / "text.jpg") << "not a picture";
    std::string cmyk = (folder / "cmyk.jpg").string();
    ASSERT_EQ(std::system(("convert '" + good + "' -colorspace CMYK '" + cmyk + "'").c_str()), 0);
    struct Case
    {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.jpg", "the picture does not exist"},
        {"folder.jpg", "the path is not a regular picture file"},
        {"fifo.jpg", "the path is not a regular picture file"},
        {"link.jpg", "the path is not a regular picture file"},
        {"text.jpg", "the picture does not decode"},
        {"cmyk.jpg", "the picture does not decode"},
    };
    std::map<std::string, std::string> before;
    std::string script = "{\"frames\":1}\n";
    for (const Case& c : cases)
    {
        std::string path = (folder / c.name).string();
        if (fs::is_regular_file(fs::symlink_status(path)))
        {
            before[path] = ReadAll(path);
        }
        script += "{\"host\":\"OnPictureSaved\",\"arg\":\"" + path + "\"}\n{\"seconds\":1}\n";
    }
    PlayerRun run = RunPlayerScript(script);
    ASSERT_EQ(run.status, 0) << run.errors;

    // Per path, what the host heard, in order.
    std::map<std::string, std::vector<std::string>> heard;
    for (const auto& line : run.With("bridge"))
    {
        const auto& bridge = line["bridge"];
        if (bridge["method"] == "sucSaveWebPhoto")
        {
            heard[bridge["args"][0].get<std::string>()].push_back("sucSaveWebPhoto");
        }
        else if (bridge["method"] == "sendEventToListener")
        {
            auto event = nlohmann::json::parse(bridge["args"][0].get<std::string>());
            EXPECT_EQ(event["action"], "savePhotoFailed");
            heard[event["params"]["path"].get<std::string>()].push_back(event["params"]["reason"]);
        }
    }
    for (const Case& c : cases)
    {
        std::string path = (folder / c.name).string();
        SCOPED_TRACE(path);
        EXPECT_EQ(heard[path], (std::vector<std::string>{c.reason, "sucSaveWebPhoto"}));
    }
    for (const auto& [path, bytes] : before)
    {
        EXPECT_EQ(ReadAll(path), bytes) << path << " was changed";
    }
    EXPECT_EQ(ReadAll(folder / "good.jpg"), ReadAll(good)) << "the link's target was changed";
    EXPECT_TRUE(fs::is_symlink(folder / "link.jpg"));
    fs::remove_all(folder);
}

TEST(SampleTourGLTest, ARewriteIntoAFolderThatCanNotBeWrittenIsAFailure)
{
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("rewrite-full-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(TourFolder() + "/device/Quorvane/.FolderList/TourMaple01/HighQuality/TourCourt.jpg",
                  folder / "saved.jpg");
    std::string original = ReadAll(folder / "saved.jpg");
    // A file of the same name as the rewrite's temporary: the write fails as on a full or
    // read-only disk, for any user.
    fs::create_directory(folder / "saved.jpg.writing");
    fs::create_directory(folder / "saved.jpg.writing" / "held");
    std::string path = (folder / "saved.jpg").string();
    PlayerRun run = RunPlayerScript("{\"frames\":1}\n{\"host\":\"OnPictureSaved\",\"arg\":\"" + path +
                                    "\"}\n{\"seconds\":2}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> order;
    for (const auto& line : run.With("bridge"))
    {
        order.push_back(line["bridge"]["method"].get<std::string>() + " " +
                        line["bridge"]["args"][0].get<std::string>());
    }
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2],
              "sendEventToListener {\"action\":\"savePhotoFailed\",\"params\":{\"path\":\"" + path +
                  "\",\"reason\":\"the picture can not be written\"}}");
    EXPECT_EQ(order.back(), "sucSaveWebPhoto " + path);
    EXPECT_EQ(ReadAll(folder / "saved.jpg"), original);
    fs::remove_all(folder);
}

TEST(SampleTourGLTest, TheTourShowsItsBadgesAndTheHotspotLeadsToTheCourtyardAtItsArrivalAngle)
{
    std::filesystem::remove(ScreenshotPath("courtyard"));
    PlayerRun run = RunPlayerScript(TourScript(), "--data " + DeviceCopy());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.With("error").empty());
    std::vector<nlohmann::json> views = run.With("view");
    ASSERT_EQ(views.size(), 2u);

    const nlohmann::json& living = views[0]["view"];
    EXPECT_EQ(living["mode"], "VRPreview");
    EXPECT_EQ(living["panorama"], "TourLiving");
    // The living room's default rotation (0, 90, 0) leaves the rig at yaw 0.
    EXPECT_NEAR(living["rigs"]["preview"][1].get<double>(), 0.0, 1e-2);
    std::map<std::string, nlohmann::json> badges;
    for (const auto& badge : living["badges"])
    {
        badges[badge["id"].get<std::string>()] = badge;
    }
    ASSERT_EQ(badges.size(), 3u);
    EXPECT_EQ(badges["TourMk1"]["type"], "point");
    EXPECT_EQ(badges["TourMk2"]["type"], "memo");
    EXPECT_EQ(badges["TourMk5"]["type"], "tag");
    for (const auto& [id, badge] : badges)
    {
        EXPECT_TRUE(badge["active"].get<bool>()) << id;
        EXPECT_TRUE(badge["screen"].is_array()) << id << " is not on screen";
    }
    // The hotspot lies left of the centre, the memo right of it.
    EXPECT_LT(badges["TourMk1"]["screen"][0].get<double>(), 640.0);
    EXPECT_GT(badges["TourMk2"]["screen"][0].get<double>(), 640.0);
    EXPECT_TRUE(living["card"].is_null());

    // The hotspot's arrival rotation (0, 10, 0) turns the rig to yaw 80.
    const nlohmann::json& courtyard = views[1]["view"];
    EXPECT_EQ(courtyard["panorama"], "TourCourt");
    EXPECT_NEAR(courtyard["rigs"]["preview"][1].get<double>(), 80.0, 1e-2);
    ASSERT_EQ(courtyard["badges"].size(), 1u);
    EXPECT_EQ(courtyard["badges"][0]["id"], "TourMk3");
    EXPECT_TRUE(courtyard["badges"][0]["screen"].is_array());
    EXPECT_TRUE(run.HasLog("[StickerController.Initialize] Sticker pano UID = TourCourt"));
    EXPECT_TRUE(std::filesystem::exists(ScreenshotPath("courtyard")));
    std::filesystem::remove(ScreenshotPath());
    std::filesystem::remove(ScreenshotPath("courtyard"));
}

TEST(SampleTourGLTest, TheTagAndTheMemoOpenTheirCardsAMissingBadgeIsAnErrorLineAndADragTurns)
{
    std::string after =
        "{\"seconds\": 3.0}\n"
        "{\"tap\": {\"marker\": \"TourMk5\"}}\n{\"seconds\": 1}\n{\"dump\": \"view\"}\n"
        "{\"click\": \"Canvas/Preview/TagCard/ButtonClose\"}\n{\"seconds\": 1}\n{\"dump\": \"view\"}\n"
        "{\"tap\": {\"marker\": \"TourMk2\"}}\n{\"seconds\": 1}\n{\"dump\": \"view\"}\n"
        "{\"tap\": {\"marker\": \"TourMk404\"}}\n"
        "{\"drag\": {\"from\": [200, 600], \"to\": [260, 600], \"frames\": 3}}\n"
        "{\"dump\": \"view\"}\n"
        "{\"drag\": {\"from\": [200, 600], \"to\": [1200, 600], \"frames\": 10}}\n"
        "{\"tap\": {\"marker\": \"TourMk1\"}}\n{\"dump\": \"view\"}\n";
    PlayerRun run = RunPlayerScript(TourScript("{\"seconds\": 3}\n", after), "--data " + DeviceCopy());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<nlohmann::json> views = run.With("view");
    ASSERT_GE(views.size(), 4u);
    EXPECT_EQ(views[0]["view"]["card"], nlohmann::json({{"kind", "tag"}, {"title", "Armchair"}}));
    EXPECT_TRUE(views[1]["view"]["card"].is_null());
    EXPECT_EQ(views[2]["view"]["card"],
              nlohmann::json({{"kind", "memo"}, {"title", "The living room faces east."}}));
    std::vector<nlohmann::json> errors = run.With("error");
    // The tour's own tap on the hotspot comes after these steps and fails like the second.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0]["error"], "tap: there is no badge of marker \"TourMk404\" in the shown container");
    // 60 px right turns the view 6 degrees left.
    EXPECT_NEAR(views[3]["view"]["pan"]["yaw"].get<double>(), 354.0, 1e-2);
    // 1000 px more turns it 100 degrees further: the hotspot leaves the screen and cannot be tapped.
    ASSERT_GE(views.size(), 5u);
    EXPECT_NEAR(views[4]["view"]["pan"]["yaw"].get<double>(), 254.0, 1e-2);
    EXPECT_EQ(errors[1]["error"], "tap: the badge of marker \"TourMk1\" is off screen");
    EXPECT_EQ(errors[2]["error"], errors[1]["error"]);
    for (const auto& badge : views[4]["view"]["badges"])
    {
        if (badge["id"] == "TourMk1")
        {
            EXPECT_TRUE(badge["screen"].is_null());
            EXPECT_TRUE(badge["active"].get<bool>());
        }
    }
    EXPECT_EQ(views[4]["view"]["panorama"], "TourLiving");
    std::filesystem::remove(ScreenshotPath());
    std::filesystem::remove(ScreenshotPath("courtyard"));
}
