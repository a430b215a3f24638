// The sample tour end to end through the player: start-up, the preview request, the panorama on
// screen, the back key and the host's screen handed back; and the on-screen back button tapped
// through the event router.

#include <filesystem>
#include <fstream>
#include <map>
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
    // Files left under the same name would make the copy below fail, as it may not overwrite.
    // Removing a folder that does not exist is no error.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(TourFolder() + "/device", copy, std::filesystem::copy_options::recursive);
    return copy.string();
}

// The name depends only on the process and the argument, so tests in one process share the file.
// That is why they delete it around their runs.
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
    // Each pass searches from the start again until the key is gone, so a value must not contain
    // its own key, or the loop would never end.
    auto fill = [&](const std::string& key, const std::string& value) {
        for (std::size_t at; (at = script.find(key)) != std::string::npos;)
        {
            script.replace(at, key.size(), value);
        }
    };
    fill("{tour}", TourFolder());
    fill("{out}/tour-panorama.png", ScreenshotPath());
    fill("{out}/tour-courtyard.png", ScreenshotPath("courtyard"));
    // An empty key would match at every pass, so the default means no swap. The swap comes after
    // the placeholders are filled, so the searched step must be given as it reads then. If it does
    // not occur, the script stays as it is.
    if (!find.empty())
    {
        fill(find, replace);
    }
    return script;
}

// Whole lines are returned rather than just the calls, so that callers can also read the frame in
// which a call was made.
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

// The text must match exactly and the first match counts; -1 means that it was not logged.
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
    // With any earlier picture gone, finding one after the run proves that this run wrote it.
    std::filesystem::remove(ScreenshotPath());
    std::string device = DeviceCopy();
    PlayerRun run = RunPlayerScript(TourScript(), "--data " + device);
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<nlohmann::json> ready = BridgeCalls(run, "launchMainFragment");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0]["bridge"]["args"], nlohmann::json({"activity", "LoginFragment"}));
    // The lower bound of 1 rejects both the -1 of a missing log line and an entry in frame 0.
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
    // The extra brackets around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // The starting size does not matter: loading replaces it with the picture's own, which the
    // next checks read.
    Quorvane::Engine::Texture2D picture(2, 2, Quorvane::Engine::TextureFormat::RGBA32, false);
    ASSERT_TRUE(picture.LoadImage(bytes));
    EXPECT_EQ(picture.GetWidth(), 1280);
    EXPECT_EQ(picture.GetHeight(), 720);
    float darkest = 1.0f;
    float brightest = 0.0f;
    // Steps of 36 and 64 pixels give 20 rows of 20 samples, 400 in all, spread over the whole
    // picture.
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
    // A picture of one colour would give a difference of 0, as both extremes would hold the same
    // brightness.
    EXPECT_GT(brightest - darkest, 0.3f) << "the screenshot is flat";
    std::filesystem::remove(ScreenshotPath());
}

TEST(SampleTourGLTest, TappingTheOnScreenBackButtonLeavesThePreviewLikeTheBackKey)
{
    // The first text must match the tour's step character for character, including the spaces
    // after the colons, for the swap to take place.
    PlayerRun run = RunPlayerScript(TourScript("{\"host\": \"OnBackToNative\", \"arg\": \"\"}",
                                               "{\"click\": \"Canvas/SuperView/BackButtons/ButtonBackL\"}"),
                                    "--data " + DeviceCopy());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.With("error").empty());
    std::vector<nlohmann::json> hide = BridgeCalls(run, "hideZentilFragment");
    ASSERT_EQ(hide.size(), 1u);
    EXPECT_EQ(hide[0]["bridge"]["args"][2], "preivew");
    // The back key logs this line, so its absence shows that the button alone led out of the
    // preview. It would also reveal a swap that found nothing to replace.
    EXPECT_FALSE(run.HasLog("[MainController.OnReceiveBackNativeCommand]"));
    std::filesystem::remove(ScreenshotPath());
}

TEST(SampleTourGLTest, APictureTheHostSavedIsRewrittenAndTheHostToldWhereItIs)
{
    // A copy: the picture is rewritten in place.
    std::filesystem::path picture =
        std::filesystem::temp_directory_path() / ("saved-" + std::to_string(::getpid()) + ".jpg");
    // A file left by an earlier process with the same number is overwritten instead of making the
    // copy fail.
    std::filesystem::copy_file(
        TourFolder() + "/device/Quorvane/.FolderList/TourMaple01/HighQuality/TourCourt.jpg", picture,
        std::filesystem::copy_options::overwrite_existing);
    PlayerRun run = RunPlayerScript("{\"frames\":1}\n{\"host\":\"OnPictureSaved\",\"arg\":\"" +
                                    picture.string() + "\"}\n{\"seconds\":2}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Log lines and the bridge call go into one list in output order, so a single comparison
    // checks their content, number and sequence.
    std::vector<std::string> order;
    for (const auto& line : run.lines)
    {
        std::string text = line.value("text", "");
        if (text.starts_with("[MainController.OnReceivePhotoBlurCommand]"))
        {
            order.push_back(text);
        }
        // The member is tested first because the line is const, and indexing a const JSON object
        // needs the key to exist.
        if (line.contains("bridge") && line["bridge"]["method"] == "sucSaveWebPhoto")
        {
            EXPECT_EQ(line["bridge"]["args"], nlohmann::json::array({picture.string()}));
            order.push_back("sucSaveWebPhoto");
        }
    }
    // The final path equals the one passed in, so the host is told the same file name that it
    // gave.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "[MainController.OnReceivePhotoBlurCommand] Path = " + picture.string(),
                         "[MainController.OnReceivePhotoBlurCommand] Final path = " + picture.string(),
                         "sucSaveWebPhoto"}));
    std::filesystem::remove(picture);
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
    // Keying the badges by id makes the checks below independent of their order in the dump.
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
    // 640 is the middle of the 1280 pixel wide screen, and the first entry of "screen" is the
    // horizontal position.
    EXPECT_GT(badges["TourMk2"]["screen"][0].get<double>(), 640.0);
    EXPECT_TRUE(living["card"].is_null());

    // The hotspot's arrival rotation (0, 10, 0) turns the rig to yaw 80.
    const nlohmann::json& courtyard = views[1]["view"];
    EXPECT_EQ(courtyard["panorama"], "TourCourt");
    // Both expected angles fit 90 minus the middle value of the rotation: 90 - 90 = 0 for the
    // living room and 90 - 10 = 80 here.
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
    // The first wait is written 3.0 on purpose: with 3 the new text would contain the very step it
    // replaces, and the filling loop would never end.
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
    // A lower bound is used because the tour's own dumps may follow. The five from the inserted
    // steps come first, so indexes 0 to 4 belong to them.
    ASSERT_GE(views.size(), 4u);
    // Pairs that each begin with a string build a JSON object here, not a list. The whole object
    // is compared, so an additional member would fail too.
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
    // Ten pixels make one degree: 60 px take the yaw from 0 to 360 - 6 = 354, and 1000 px take it
    // on to 354 - 100 = 254.
    EXPECT_NEAR(views[4]["view"]["pan"]["yaw"].get<double>(), 254.0, 1e-2);
    EXPECT_EQ(errors[1]["error"], "tap: the badge of marker \"TourMk1\" is off screen");
    EXPECT_EQ(errors[2]["error"], errors[1]["error"]);
    // A badge outside the view has no screen position but stays active, which tells it apart from
    // a hidden one.
    for (const auto& badge : views[4]["view"]["badges"])
    {
        if (badge["id"] == "TourMk1")
        {
            EXPECT_TRUE(badge["screen"].is_null());
            EXPECT_TRUE(badge["active"].get<bool>());
        }
    }
    // The refused tap did not follow the hotspot, so the living room is still shown.
    EXPECT_EQ(views[4]["view"]["panorama"], "TourLiving");
    std::filesystem::remove(ScreenshotPath());
    std::filesystem::remove(ScreenshotPath("courtyard"));
}
