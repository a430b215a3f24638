// The headset script of the sample tour through the player: the stereo screenshot, gaze by head
// pose steps, the view dump, and leaving; and malformed head steps.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "tests/host/PlayerRun.h"

using Quorvane::Testing::PlayerRun;
using Quorvane::Testing::RunPlayerScript;
namespace fs = std::filesystem;

namespace {

std::string TourFolder() { return std::string(QUORVANE_SAMPLES_DIR) + "/tour"; }

fs::path OutFolder() { return fs::temp_directory_path() / ("vr-out-" + std::to_string(::getpid())); }

std::string VRScript()
{
    std::ifstream file(TourFolder() + "/vr.jsonl");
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
    fill("{out}", OutFolder().string());
    return script;
}

std::string DeviceCopy()
{
    fs::path copy = fs::temp_directory_path() / ("vr-device-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(TourFolder() + "/device", copy, fs::copy_options::recursive);
    return copy.string();
}

// Mean brightness difference of the two halves and the spread of brightness over the picture.
std::pair<float, float> CompareHalves(const std::string& path)
{
    std::ifstream png(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    Quorvane::Engine::Texture2D picture(2, 2, Quorvane::Engine::TextureFormat::RGBA32, false);
    if (!picture.LoadImage(bytes))
    {
        return {1.0f, 0.0f};
    }
    const int half = picture.GetWidth() / 2;
    float difference = 0.0f;
    float darkest = 1.0f;
    float brightest = 0.0f;
    int samples = 0;
    // The back button lies over the upper left; sample below it.
    for (int y = 0; y < picture.GetHeight() * 3 / 4; y += 24)
    {
        for (int x = 0; x < half; x += 16)
        {
            auto light = [](Quorvane::Engine::Color c) { return (c.r + c.g + c.b) / 3.0f; };
            float left = light(picture.GetPixel(x, y));
            float right = light(picture.GetPixel(x + half, y));
            difference += std::abs(left - right);
            darkest = std::min(darkest, left);
            brightest = std::max(brightest, left);
            ++samples;
        }
    }
    return {difference / static_cast<float>(samples), brightest - darkest};
}

}  // namespace

TEST(VRStepsGLTest, TheHeadsetScriptShowsTwoEyesGazesThroughTheMenuAndLeaves)
{
    fs::create_directories(OutFolder());
    PlayerRun run = RunPlayerScript(VRScript(), "--data " + DeviceCopy());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.With("error").empty());

    std::vector<nlohmann::json> views;
    for (const auto& line : run.With("view"))
    {
        views.push_back(line["view"]);
    }
    ASSERT_EQ(views.size(), 6u);
    EXPECT_EQ(views[0]["device"], "cardboard");
    EXPECT_EQ(views[0]["xrRendering"], true);
    EXPECT_EQ(views[0]["menu"]["page"], "None");
    // Resting on the hotspot: the timer runs, and after more than a second the view moves on.
    EXPECT_EQ(views[1]["gazeTarget"], "Door 1 [point]");
    EXPECT_GT(views[1]["gazeTimer"].get<double>(), 0.3);
    EXPECT_LT(views[1]["gazeTimer"].get<double>(), 1.0);
    EXPECT_TRUE(
        run.HasLog("[MainController.OnReceiveUpdatePanoramaUIDCommand] Update panorama UID = TourCourt"));
    // The look down opened the building page with the open building.
    EXPECT_EQ(views[3]["menu"]["page"], "SelectBuilding");
    EXPECT_EQ(views[3]["menu"]["items"], nlohmann::json::parse(R"([{"name": "Maple Court Apartment"}])"));
    // The building cell opened its panorama page: two categories, three panoramas.
    EXPECT_EQ(views[4]["menu"]["page"], "SelectPanorama");
    EXPECT_EQ(views[4]["menu"]["open"], true);
    std::set<std::string> categories;
    for (const auto& category : views[4]["menu"]["categories"])
    {
        categories.insert(category.get<std::string>());
    }
    EXPECT_EQ(categories, (std::set<std::string>{"Garden", "LivingRoom"}));
    // The back key left once, the headset off and the flat markers those of the courtyard.
    EXPECT_EQ(views[5]["device"], "");
    EXPECT_EQ(views[5]["xrEnabled"], false);
    EXPECT_EQ(views[5]["gazeTarget"], nullptr);
    int leaves = 0;
    for (const auto& line : run.lines)
    {
        leaves += line.value("text", "") == "[MainController.OnLeaveVR]" ? 1 : 0;
    }
    EXPECT_EQ(leaves, 1);

    // Both eyes show the panorama side by side.
    auto [difference, spread] = CompareHalves((OutFolder() / "tour-vr.png").string());
    EXPECT_LT(difference, 0.05f);
    EXPECT_GT(spread, 0.3f);
    fs::remove_all(OutFolder());
}

TEST(VRStepsGLTest, MalformedHeadStepsStopTheScript)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"head": 5})", "\"head\" must be an object"},
        {R"({"head": {"w": 1}})", "\"head\" takes only the numbers"},
        {R"({"head": {"x": "up"}})", "\"head\" takes only the numbers"},
    };
    for (const auto& [step, expected] : cases)
    {
        PlayerRun run = RunPlayerScript(std::string("{\"frames\": 1}\n") + step + "\n");
        EXPECT_EQ(run.status, 2) << step;
        EXPECT_NE(run.errors.find(expected), std::string::npos) << run.errors;
    }
}
