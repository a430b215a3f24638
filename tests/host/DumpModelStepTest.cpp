// The {"dump": "model"} step: after a host request, one line shows what the main model holds.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Reads the whole file as it is, with no newline translation.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the player as a separate process on the given script and returns its output, one JSON value
// for each line. The exit code comes back through status, or -1 if the process did not exit
// normally. Script, output and error text go through temporary files that are removed before
// returning.
std::vector<nlohmann::json> RunScript(const std::string& script, const std::string& options, int& status)
{
    // The process id keeps test processes that run at the same time from sharing files.
    std::string base =
        (std::filesystem::temp_directory_path() / ("dump-model-" + std::to_string(::getpid()))).string();
    // The unnamed stream is closed at the end of this statement, so the script is written out
    // before the player starts.
    std::ofstream(base + ".jsonl") << script;
    std::string command = std::string(QUORVANE_PLAYER_PATH) + " --script " + base + ".jsonl --out " + base +
                          ".out " + options + " 2> " + base + ".err";
    int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::vector<nlohmann::json> lines;
    std::ifstream out(base + ".out");
    for (std::string line; std::getline(out, line);)
    {
        lines.push_back(nlohmann::json::parse(line));
    }
    for (const char* suffix : {".jsonl", ".out", ".err"})
    {
        std::filesystem::remove(base + suffix);
    }
    return lines;
}

TEST(DumpModelStepTest, PrintsWhatAPreviewRequestLoaded)
{
    std::string device = std::string(QUORVANE_FIXTURES_DIR) + "/model/device";
    std::string request = ReadFile(std::string(QUORVANE_FIXTURES_DIR) + "/model/preview.json");
    // Images from files that are not there: each fails at once, and every record loads anyway.
    for (std::size_t at; (at = request.find("{server}")) != std::string::npos;)
    {
        // 8 is the length of "{server}". The text put in does not contain the marker, so the loop
        // ends once the last one is replaced.
        request.replace(at, 8, "file://" + device + "/no-such-folder");
    }
    // The first frame starts the module up; the host's request comes after it.
    std::string script = "{\"dump\":\"model\"}\n{\"frames\":1}\n{\"host\":\"OnPhotoPick\",\"arg\":" +
                         nlohmann::json::parse(request).dump() + "}\n{\"frames\":30}\n{\"dump\":\"model\"}\n";
    int status = -1;
    // The script dumps the model before the first frame and again after the request has had 30
    // frames. Parsing and dumping the request again puts it on one line, as the line-based script
    // needs.
    std::vector<nlohmann::json> lines = RunScript(script, "--data " + device, status);
    ASSERT_EQ(status, 0);

    std::vector<nlohmann::json> dumps;
    for (const auto& line : lines)
    {
        // A line without this key yields the empty default and is passed over.
        if (line.value("dump", "") == "model")
        {
            dumps.push_back(line);
        }
        // Checked on every line of output, not just on the dumps.
        EXPECT_EQ(line.dump().find("9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b"), std::string::npos);
    }
    // Stops the test here on a wrong count, since the code below indexes both entries.
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["entry"], "Init");
    EXPECT_EQ(dumps[0]["panoramas"], nlohmann::json::array());
    const nlohmann::json& after = dumps[1];
    EXPECT_EQ(after["entry"], "Preview");
    EXPECT_EQ(after["loading"], false);
    EXPECT_EQ(after["buildingId"], "Bq7LmK2xPa");
    EXPECT_EQ(after["panoramas"], nlohmann::json({"PnLiving01", "PnCourt02", "PnStreet03"}));
    EXPECT_EQ(after["markers"]["PnCourt02"], nlohmann::json({"MkB1", "MkB2"}));
    EXPECT_EQ(after["markers"]["PnStreet03"], nlohmann::json({"MkC1", "MkC2", "MkC3"}));
    EXPECT_EQ(after["uiSetting"], nlohmann::json({{"entry", "Preview"},
                                                  {"isShowTopLogoWhenOffline", false},
                                                  {"isShowMarkerEditorButton", true}}));
    EXPECT_EQ(after["userId"], "UsR4n8Tq");
}

TEST(DumpModelStepTest, OtherSubjectsAreRefusedBeforeAnythingRuns)
{
    int status = -1;
    // The returned lines are ignored; the exit code alone shows the refusal.
    RunScript("{\"dump\":\"nothing\"}\n", "", status);
    EXPECT_EQ(status, 2);
}

}  // namespace
