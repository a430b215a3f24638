// The editor in the view dump ({"dump": "view"}, member "editor"): a hotspot added and dragged
// from a script, and the whole road to the reference listing server through the player.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/host/PlayerRun.h"
#include "tests/host/listing-server/RunningListingServer.h"
#include "tests/support/FixtureRequest.h"
#include "tests/support/TempFolder.h"

using Quorvane::Testing::PlayerRun;
using Quorvane::Testing::RunPlayerScript;

namespace {

// The fixture becomes one line of compact JSON, because the player reads its script line by line
// and the callers paste this text into the middle of a host step. A line break left inside it
// would split that step in two.
std::string PreviewRequest(const std::string& device)
{
    const std::string request =
        Quorvane::Testing::FixtureRequest("preview.json", "file://" + device + "/no-such-folder");
    return nlohmann::json::parse(request).dump();
}

}  // namespace

// The script dumps the view twice, once before the edit button is clicked and once after the drag,
// so the first dump proves that the bookkeeping in the second comes from these steps.
TEST(EditorStepsTest, AnAddedHotspotIsDraggedAndTheViewDumpShowsTheBookkeeping)
{
    Quorvane::Tests::TempFolder device;
    // The player gets a copy as its data folder, so nothing it writes there reaches the fixtures.
    // Without the recursive option the contents of subfolders would not be copied.
    std::filesystem::copy(std::string(QUORVANE_FIXTURES_DIR) + "/model/device", device.Path(),
                          std::filesystem::copy_options::recursive);
    // The new hotspot appears where the camera looks: the middle of the 1280 x 720 screen.
    std::string script =
        "{\"frames\":1}\n{\"host\":\"OnPhotoPick\",\"arg\":" + PreviewRequest(device.Path().string()) +
        "}\n{\"seconds\":2}\n{\"dump\":\"view\"}\n"
        "{\"click\":\"Canvas/Preview/ButtonControl/FunctionButtons/ButtonEditMarker\"}\n"
        "{\"frames\":2}\n{\"click\":\"Canvas/Editor/ButtonAdd\"}\n{\"seconds\":0.3}\n"
        "{\"touch\":[{\"x\":640,\"y\":360,\"phase\":\"began\"}]}\n"
        "{\"touch\":[{\"x\":740,\"y\":360,\"phase\":\"moved\"}]}\n"
        "{\"touch\":[{\"x\":840,\"y\":360,\"phase\":\"moved\"}]}\n"
        "{\"touch\":[{\"x\":840,\"y\":360,\"phase\":\"ended\"}]}\n"
        "{\"frames\":2}\n{\"dump\":\"view\"}\n";
    PlayerRun run = RunPlayerScript(script, "--data " + device.Path().string());
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<nlohmann::json> dumps = run.With("view");
    // This has to be an ASSERT, since the lines below index both dumps and a shorter vector would
    // be read past its end.
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["view"]["panorama"], "PnLiving01");
    EXPECT_TRUE(dumps[0]["view"]["editor"].is_null());

    const nlohmann::json& editor = dumps[1]["view"]["editor"];
    EXPECT_EQ(editor["state"], "EditMarkerStyle");
    EXPECT_EQ(editor["create"], 1);
    // Dragging a hotspot added in the same session leaves it counted once under "create"; the new
    // direction does not add an "update".
    EXPECT_EQ(editor["update"], 0);
    EXPECT_EQ(editor["delete"], 0);
    EXPECT_EQ(editor["createReversed"], 0);
    EXPECT_FALSE(editor["editing"].get<std::string>().empty());
    // The drag's end reported the new direction to the editor.
    std::size_t positions = 0;
    for (const auto& line : run.lines)
    {
        // Lines without a "text" member, such as dumps, give the empty string here and so do not
        // count.
        const std::string text = line.value("text", "");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that adds 0 or 1. The coordinates after the bracket are left open.
        positions +=
            text.rfind("[MarkerEditor.OnReceiveUpdateMarkerDataAttributeCommand] Update attribute = (", 0) ==
            0;
    }
    // Two "moved" steps and one "ended" step give a single report, so a report for each move would
    // fail here.
    EXPECT_EQ(positions, 1u);
}

// The whole road through the player against the reference listing server: add a hotspot, drag
// it, choose the courtyard, turn to the arrival angle, accept the way back and save.
TEST(EditorStepsTest, AHotspotAddedThroughThePlayerReachesTheListingServer)
{
    Quorvane::Tests::RunningListingServer server;
    Quorvane::Tests::TempFolder device;
    std::filesystem::copy(std::string(QUORVANE_FIXTURES_DIR) + "/model/device", device.Path(),
                          std::filesystem::copy_options::recursive);
    // The text is parsed again because the server's details have to be added as a member before
    // the request goes into the script.
    nlohmann::json request = nlohmann::json::parse(PreviewRequest(device.Path().string()));
    // The store is seeded before "serverInfo" is added, so it receives the request without it, and
    // before the markers are counted, so the counts already include the fixture's own.
    server.Store().Seed(request);
    request["serverInfo"] = Quorvane::Tests::RunningListingServer::ServerInfo(server.BaseUrl());
    const std::size_t livingBefore = server.Store().ListMarkers("PnLiving01").size();
    const std::size_t courtBefore = server.Store().ListMarkers("PnCourt02").size();

    const std::string editor = "Canvas/Editor/";
    // The first view dump sits between the alert's Yes and the Save button, where the changes are
    // still pending. The second comes three seconds after Save, which gives the requests time to
    // finish. The waits between clicks let the interface reach the state that the next click
    // needs.
    std::string script =
        "{\"frames\":1}\n{\"host\":\"OnPhotoPick\",\"arg\":" + request.dump() +
        "}\n{\"seconds\":2}\n"
        "{\"click\":\"Canvas/Preview/ButtonControl/FunctionButtons/ButtonEditMarker\"}\n{\"frames\":2}\n"
        "{\"click\":\"" +
        editor +
        "ButtonAdd\"}\n{\"seconds\":0.3}\n"
        "{\"touch\":[{\"x\":640,\"y\":360,\"phase\":\"began\"}]}\n"
        "{\"touch\":[{\"x\":700,\"y\":400,\"phase\":\"moved\"}]}\n"
        "{\"touch\":[{\"x\":760,\"y\":420,\"phase\":\"moved\"}]}\n"
        "{\"touch\":[{\"x\":760,\"y\":420,\"phase\":\"ended\"}]}\n{\"frames\":2}\n"
        "{\"click\":\"" +
        editor +
        "PanoramaSelector/PanoramaList/Content/Panorama PnCourt02\"}\n{\"frames\":2}\n"
        // Turn the courtyard a little for the arrival angle.
        "{\"touch\":[{\"x\":300,\"y\":500,\"phase\":\"began\"}]}\n"
        "{\"touch\":[{\"x\":400,\"y\":500,\"phase\":\"moved\"}]}\n"
        "{\"touch\":[{\"x\":500,\"y\":500,\"phase\":\"moved\"}]}\n"
        "{\"touch\":[{\"x\":500,\"y\":500,\"phase\":\"ended\"}]}\n{\"frames\":2}\n"
        "{\"click\":\"" +
        editor +
        "ButtonDone\"}\n{\"seconds\":0.5}\n"
        "{\"click\":\"AlertCanvas/AlertPanel/ButtonYes\"}\n{\"seconds\":0.5}\n{\"dump\":\"view\"}\n"
        "{\"click\":\"" +
        editor + "ButtonSave\"}\n{\"seconds\":3}\n{\"dump\":\"view\"}\n{\"dump\":\"model\"}\n";
    PlayerRun run = RunPlayerScript(script, "--data " + device.Path().string());
    EXPECT_EQ(run.status, 0) << run.errors;
    // The streamed message is evaluated only when the check fails, and then the list has at least
    // one entry, so front() is valid.
    EXPECT_TRUE(run.With("error").empty()) << run.With("error").front().dump();

    std::vector<nlohmann::json> dumps = run.With("view");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["view"]["editor"]["state"], "EditMarker");
    EXPECT_EQ(dumps[0]["view"]["editor"]["create"], 1);
    EXPECT_EQ(dumps[0]["view"]["editor"]["createReversed"], 1);
    EXPECT_TRUE(dumps[1]["view"]["editor"].is_null());
    // The two requests are the one "create" and the one "createReversed" of the dump taken before
    // saving.
    EXPECT_TRUE(run.HasLog("[APIManager.UpdateMarkersAsync] Total request = 2"));
    for (const auto& line : run.lines)
    {
        // The whole line is searched as text, so the token is found in whatever member it appears,
        // dumps included.
        EXPECT_EQ(line.dump().find(Quorvane::Tests::RunningListingServer::kToken), std::string::npos);
    }

    nlohmann::json living = server.Store().ListMarkers("PnLiving01");
    nlohmann::json court = server.Store().ListMarkers("PnCourt02");
    // Besides counting, these two checks guarantee that the lists are not empty, which back()
    // below requires. The new marker is taken to be the last one listed.
    ASSERT_EQ(living.size(), livingBefore + 1);
    ASSERT_EQ(court.size(), courtBefore + 1);
    EXPECT_EQ(living.back()["nextPanoramaId"], "PnCourt02");
    EXPECT_EQ(court.back()["nextPanoramaId"], "PnLiving01");
    // The drag moved the hotspot away from straight ahead (x = -209 in the stored frame).
    EXPECT_GT(std::abs(living.back()["position"]["z"].get<double>()), 10.0);
    // The model holds both under the server's ids.
    std::vector<nlohmann::json> models;
    for (const auto& line : run.lines)
    {
        if (line.value("dump", "") == "model")
        {
            models.push_back(line);
        }
    }
    ASSERT_FALSE(models.empty());
    // This reference is const, so indexing it below does not add a missing key: both panoramas
    // must be present in the dump.
    const nlohmann::json& markers = models.back()["markers"];
    // Ids are compared as JSON values, so a number and a string with the same digits would not
    // match.
    auto holds = [&](const char* panorama, const nlohmann::json& id) {
        for (const auto& known : markers[panorama])
        {
            if (known == id)
            {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(holds("PnLiving01", living.back()["objectId"]));
    EXPECT_TRUE(holds("PnCourt02", court.back()["objectId"]));
}
