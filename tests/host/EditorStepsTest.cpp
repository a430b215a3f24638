// {"dump": "editor"}: a hotspot added and dragged in the editor from a script (fingers given as
// touch steps), and the editor's state and bookkeeping in the dump.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/host/PlayerRun.h"
#include "tests/support/TempFolder.h"

using Quorvane::Testing::PlayerRun;
using Quorvane::Testing::RunPlayerScript;

namespace {

std::string PreviewRequest(const std::string& device)
{
    std::ifstream file(std::string(QUORVANE_FIXTURES_DIR) + "/model/preview.json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string request = text.str();
    for (std::size_t at; (at = request.find("{server}")) != std::string::npos;)
    {
        request.replace(at, 8, "file://" + device + "/no-such-folder");
    }
    return nlohmann::json::parse(request).dump();
}

}  // namespace

TEST(EditorStepsTest, AnAddedHotspotIsDraggedAndTheEditorDumpShowsTheBookkeeping)
{
    Quorvane::Tests::TempFolder device;
    std::filesystem::copy(std::string(QUORVANE_FIXTURES_DIR) + "/model/device", device.Path(),
                          std::filesystem::copy_options::recursive);
    // The new hotspot appears where the camera looks: the middle of the 1280 x 720 screen.
    std::string script =
        "{\"frames\":1}\n{\"host\":\"OnPhotoPick\",\"arg\":" + PreviewRequest(device.Path().string()) +
        "}\n{\"seconds\":2}\n{\"dump\":\"editor\"}\n"
        "{\"click\":\"Canvas/Preview/ButtonControl/FunctionButtons/ButtonEditMarker\"}\n"
        "{\"frames\":2}\n{\"click\":\"Canvas/Editor/ButtonAdd\"}\n{\"seconds\":0.3}\n"
        "{\"touch\":[{\"x\":640,\"y\":360,\"phase\":\"began\"}]}\n"
        "{\"touch\":[{\"x\":740,\"y\":360,\"phase\":\"moved\"}]}\n"
        "{\"touch\":[{\"x\":840,\"y\":360,\"phase\":\"moved\"}]}\n"
        "{\"touch\":[{\"x\":840,\"y\":360,\"phase\":\"ended\"}]}\n"
        "{\"frames\":2}\n{\"dump\":\"editor\"}\n";
    PlayerRun run = RunPlayerScript(script, "--data " + device.Path().string());
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<nlohmann::json> dumps = run.With("dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["panorama"], "PnLiving01");
    EXPECT_TRUE(dumps[0]["editor"].is_null());

    const nlohmann::json& editor = dumps[1]["editor"];
    EXPECT_EQ(editor["state"], "EditMarkerStyle");
    EXPECT_EQ(editor["create"], 1);
    EXPECT_EQ(editor["update"], 0);
    EXPECT_EQ(editor["delete"], 0);
    EXPECT_EQ(editor["createReversed"], 0);
    EXPECT_FALSE(editor["editing"].get<std::string>().empty());
    // The drag's end reported the new direction to the editor.
    std::size_t positions = 0;
    for (const auto& line : run.lines)
    {
        const std::string text = line.value("text", "");
        positions +=
            text.rfind("[MarkerEditor.OnReceiveUpdateMarkerDataAttributeCommand] Update attribute = (", 0) ==
            0;
    }
    EXPECT_EQ(positions, 1u);
}
