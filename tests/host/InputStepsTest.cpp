// The input steps of the player: their forms are checked when the script loads, and a click on an
// element that is missing or hidden when it runs is an error line, not a crash.

#include <gtest/gtest.h>

#include "tests/host/PlayerRun.h"

using Quorvane::Testing::PlayerRun;
using Quorvane::Testing::RunPlayerScript;

TEST(InputStepsTest, MalformedInputStepsStopTheScriptBeforeTheFirstFrame)
{
    struct Case
    {
        const char* script;
        const char* expected;
    };
    // Some expected texts are cut short, because the check below only looks for them somewhere in
    // the error output.
    const Case cases[] = {
        {R"({"click":3})", "line 1: \"click\" must be the path of an interface element"},
        {R"({"click":""})", "line 1: \"click\" must be the path"},
        {R"({"touch":[]})", "line 1: \"touch\" must be a list of fingers"},
        {R"({"touch":[{"x":1,"y":2,"phase":"tapped"}]})", "line 1: each finger of \"touch\" needs"},
        {R"({"touch":[{"x":"1","y":2,"phase":"began"}]})", "line 1: each finger of \"touch\" needs"},
        {R"({"mouse":{"x":1}})", "line 1: \"mouse\" needs numbers \"x\" and \"y\""},
        {R"({"mouse":{"x":1,"y":2,"button":"pressed"}})",
         "line 1: the mouse \"button\" must be down, held or up"},
        {R"({"key":"enter"})", "line 1: \"key\" must be \"escape\""},
        {R"({"orientation":"upsideDown"})",
         "line 1: \"orientation\" must be portrait, landscapeLeft or landscapeRight"},
    };
    for (const Case& c : cases)
    {
        // All cases share the same assertions, so the trace is what names the failing script.
        SCOPED_TRACE(c.script);
        PlayerRun run = RunPlayerScript(std::string(c.script) + "\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << run.errors;
    }
}

// The three clicks fail for different reasons: no object at the path, an object that is not
// active, and an object that is no interface element.
TEST(InputStepsTest, AClickOnAMissingOrHiddenElementIsAnErrorLineAndTheScriptGoesOn)
{
    PlayerRun run = RunPlayerScript(
        "{\"click\":\"Canvas/Nowhere\"}\n"
        "{\"click\":\"Canvas/Preview/ButtonControl/ButtonEnterVR\"}\n"
        "{\"click\":\"CameraRig\"}\n"
        "{\"touch\":[{\"x\":10,\"y\":10,\"phase\":\"began\"},{\"x\":50,\"y\":50,\"phase\":\"began\"}]}\n"
        "{\"touch\":[{\"x\":30,\"y\":10,\"phase\":\"moved\"},{\"x\":50,\"y\":50,\"phase\":\"ended\"}]}\n"
        "{\"mouse\":{\"x\":5,\"y\":5,\"button\":\"down\",\"scroll\":1}}\n"
        "{\"mouse\":{\"x\":5,\"y\":5,\"button\":\"up\"}}\n"
        "{\"key\":\"escape\"}\n"
        "{\"orientation\":\"portrait\"}\n"
        "{\"frames\":1}\n"
        "{\"dump\":\"scene\"}\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<nlohmann::json> errors = run.With("error");
    // The exact count also shows that the touch, mouse, key and orientation steps after the clicks
    // raised no error.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0]["error"], "click: there is no object at \"Canvas/Nowhere\"");
    EXPECT_EQ(errors[1]["error"], "click: \"Canvas/Preview/ButtonControl/ButtonEnterVR\" is not active");
    EXPECT_EQ(errors[2]["error"], "click: \"CameraRig\" is not an interface element");
    // Two touch frames, two mouse frames, one key frame and one plain frame ran.
    ASSERT_EQ(run.With("dump").size(), 1u);
    // The sum is 2 + 2 + 1 + 1 = 6, so neither the failed clicks nor the orientation step runs a
    // frame.
    EXPECT_EQ(run.With("dump")[0]["frame"].get<int>(), 6);
}
