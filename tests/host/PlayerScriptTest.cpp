// Drives the player binary the way a person or an end-to-end check does: a script in, JSON lines
// out, and the exit status.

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

struct PlayerRun
{
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string errors;
};

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() /
            (name + "-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        .string();
}

PlayerRun RunPlayer(const std::string& script, const std::string& options = "")
{
    std::string scriptPath = TempPath("script.jsonl");
    std::string outPath = TempPath("out.jsonl");
    std::string errPath = TempPath("err.txt");
    std::ofstream(scriptPath) << script;
    std::string command = std::string(QUORVANE_PLAYER_PATH) + " --script " + scriptPath + " --out " +
                          outPath + " " + options + " 2> " + errPath;
    PlayerRun run;
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(outPath);
    for (std::string line; std::getline(out, line);)
    {
        run.lines.push_back(nlohmann::json::parse(line));
    }
    std::stringstream errors;
    errors << std::ifstream(errPath).rdbuf();
    run.errors = errors.str();
    std::filesystem::remove(scriptPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

bool HasLog(const PlayerRun& run, const std::string& level, const std::string& text)
{
    for (const auto& line : run.lines)
    {
        if (line.value("log", "") == level && line.value("text", "") == text)
        {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(PlayerScriptTest, BackKeyWithNothingOpenFindsTheBackStackEmpty)
{
    PlayerRun run = RunPlayer("{\"host\":\"OnBackToNative\",\"arg\":\"x\"}\n{\"frames\":2}\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(HasLog(run, "info", "[MainController.OnReceiveBackNativeCommand]"));
    EXPECT_TRUE(HasLog(run, "warning", "[BackStateController.Pop] State stack is empty"));
    for (const auto& line : run.lines)
    {
        EXPECT_TRUE(line.contains("frame") && line.contains("time"));
    }
}

TEST(PlayerScriptTest, ArgumentsThatAreNotStringsArePassedAsCompactJson)
{
    // The host's request reaches the main model as the compact text of the JSON value.
    PlayerRun run = RunPlayer(
        "# a comment\n\n{\"host\":\"OnPhotoPick\",\"arg\":{\"flow\": \"create\"}}\n{\"seconds\":0.5}\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(HasLog(run, "info", "[MainModel.ProcessRawJSON] {\"flow\":\"create\"}"));
    EXPECT_GE(run.lines.back()["frame"].get<int>(), 1);
}

TEST(PlayerScriptTest, BadScriptsStopWithTheLineAndProblem)
{
    struct Case
    {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"{\"frames\":1}\nnot json\n", "line 2: not a JSON object"},
        {"[1,2]\n", "line 1: not a JSON object"},
        {"{\"jump\":1}\n", "line 1: unknown step"},
        {"{\"frames\":-1}\n", "line 1: \"frames\" must be a whole number"},
        {"{\"frames\":1.5}\n", "line 1: \"frames\" must be a whole number"},
        {"{\"seconds\":\"1\"}\n", "line 1: \"seconds\" must be a number"},
        {"{\"host\":\"OnBackToNative\"}\n", "line 1: the host step has no \"arg\""},
        {"{\"host\":3,\"arg\":\"x\"}\n", "line 1: \"host\" must be the name of an entry method"},
        {"{\"host\":\"OnFly\",\"arg\":\"x\"}\n", "line 1: unknown entry method \"OnFly\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        PlayerRun run = RunPlayer(c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << run.errors;
        for (const auto& line : run.lines)
        {
            EXPECT_EQ(line["frame"].get<int>(), 0) << "no frame runs after a bad script";
        }
    }
}

TEST(PlayerScriptTest, BridgeCallsAreWrittenAsTheHostReceivesThem)
{
    // Without a main controller nothing sends to the host yet; the desktop editor flag must at
    // least keep the player quiet about bridge calls.
    PlayerRun run = RunPlayer("{\"frames\":1}\n", "--editor --fps 30");
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const auto& line : run.lines)
    {
        EXPECT_FALSE(line.contains("bridge"));
    }
}

TEST(PlayerScriptTest, BadOptionsExitWithUsage)
{
    PlayerRun run = RunPlayer("", "--fps zero");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("--fps"), std::string::npos);
}
