// Drives the player binary the way a person or an end-to-end check does: a script in, JSON lines
// out, and the exit status.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/host/PlayerRun.h"

using Quorvane::Testing::PlayerRun;
using Quorvane::Testing::RunPlayerScript;

TEST(PlayerScriptTest, BackKeyWithNothingOpenFindsTheBackStackEmpty)
{
    PlayerRun run = RunPlayerScript("{\"host\":\"OnBackToNative\",\"arg\":\"x\"}\n{\"frames\":2}\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.HasLog("info", "[MainController.OnReceiveBackNativeCommand]"));
    EXPECT_TRUE(run.HasLog("warning", "[BackStateController.Pop] State stack is empty"));
    for (const auto& line : run.lines)
    {
        EXPECT_TRUE(line.contains("frame") && line.contains("time"));
    }
}

TEST(PlayerScriptTest, ArgumentsThatAreNotStringsArePassedAsCompactJson)
{
    // The host's request reaches the main model as the compact text of the JSON value.
    PlayerRun run = RunPlayerScript(
        "# a comment\n\n{\"host\":\"OnPhotoPick\",\"arg\":{\"flow\": \"create\"}}\n{\"seconds\":0.5}\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.HasLog("info", "[MainModel.ProcessRawJSON] {\"flow\":\"create\"}"));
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
        PlayerRun run = RunPlayerScript(c.script);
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
    PlayerRun run = RunPlayerScript("{\"frames\":1}\n", "--editor --fps 30");
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const auto& line : run.lines)
    {
        EXPECT_FALSE(line.contains("bridge"));
    }
}

TEST(PlayerScriptTest, BadOptionsExitWithUsage)
{
    PlayerRun run = RunPlayerScript("", "--fps zero");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("--fps"), std::string::npos);
}
