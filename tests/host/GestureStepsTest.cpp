// The gesture steps and the view dump of the player: their forms are checked when the script
// loads, a tap on a badge that is not there is an error line, and drags, pinches and taps change
// what the view dump shows.

#include <gtest/gtest.h>

#include "tests/host/PlayerRun.h"

using Quorvane::Testing::PlayerRun;
using Quorvane::Testing::RunPlayerScript;

TEST(GestureStepsTest, MalformedGestureStepsStopTheScriptBeforeTheFirstFrame)
{
    struct Case
    {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"tap":"TourMk1"})", "line 1: \"tap\" needs the \"marker\" id of a badge"},
        {R"({"tap":{"marker":""}})", "line 1: \"tap\" needs the \"marker\" id of a badge"},
        {R"({"drag":{"from":[1,2],"frames":3}})", "line 1: \"drag\" needs \"from\" and \"to\" points [x, y]"},
        {R"({"drag":{"from":[1],"to":[1,2],"frames":3}})", "line 1: \"drag\" needs \"from\" and \"to\""},
        {R"({"drag":{"from":[1,2],"to":[3,4],"frames":0}})",
         "line 1: the \"frames\" of \"drag\" must be a whole number from 1"},
        {R"({"drag":{"from":[1,2],"to":[3,4],"frames":1.5}})", "line 1: the \"frames\" of \"drag\" must be"},
        {R"({"pinch":{"center":"middle","from":100,"to":200,"frames":4}})",
         "line 1: \"pinch\" needs a \"center\" point [x, y]"},
        {R"({"pinch":{"center":[640,360],"from":0,"to":200,"frames":4}})",
         "line 1: the \"from\" and \"to\" of \"pinch\" must be distances above 0 pixels"},
        {R"({"pinch":{"center":[640,360],"from":100,"frames":4}})", "line 1: the \"from\" and \"to\" of"},
        {R"({"pinch":{"center":[640,360],"from":100,"to":200}})",
         "line 1: the \"frames\" of \"pinch\" must be a whole number from 1"},
        {R"({"dump":"views"})", "line 1:"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        PlayerRun run = RunPlayerScript(std::string(c.script) + "\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << run.errors;
    }
}

TEST(GestureStepsTest, WithoutATourTheViewIsEmptyAndATapIsAnErrorLine)
{
    PlayerRun run = RunPlayerScript(
        "{\"frames\":1}\n"
        "{\"dump\":\"view\"}\n"
        "{\"tap\":{\"marker\":\"TourMk1\"}}\n"
        "{\"frames\":1}\n"
        "{\"dump\":\"view\"}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<nlohmann::json> errors = run.With("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["error"], "tap: there is no badge of marker \"TourMk1\" in the shown container");
    std::vector<nlohmann::json> views = run.With("view");
    ASSERT_EQ(views.size(), 2u);
    const nlohmann::json& view = views[0]["view"];
    EXPECT_TRUE(view["mode"].is_null());
    EXPECT_EQ(view["panorama"], "");
    EXPECT_EQ(view["badges"], nlohmann::json::array());
    EXPECT_TRUE(view["card"].is_null());
    EXPECT_EQ(view["rigs"]["preview"].size(), 3u);
    EXPECT_EQ(view["rigs"]["headset"].size(), 3u);
    EXPECT_NEAR(view["fieldOfView"].get<double>(), 60.0, 1e-3);
    // The failed tap ran no frame.
    EXPECT_EQ(views[1]["frame"].get<int>(), views[0]["frame"].get<int>() + 1);
}

TEST(GestureStepsTest, ADragTurnsThePanPivotsAndAPinchZooms)
{
    PlayerRun run = RunPlayerScript(
        "{\"frames\":1}\n"
        "{\"drag\":{\"from\":[600,300],\"to\":[700,340],\"frames\":4}}\n"
        "{\"dump\":\"view\"}\n"
        "{\"pinch\":{\"center\":[640,360],\"from\":100,\"to\":300,\"frames\":5}}\n"
        "{\"dump\":\"view\"}\n"
        "{\"pinch\":{\"center\":[640,360],\"from\":100,\"to\":2100,\"frames\":2}}\n"
        "{\"dump\":\"view\"}\n"
        "{\"pinch\":{\"center\":[640,360],\"from\":3100,\"to\":100,\"frames\":3}}\n"
        "{\"dump\":\"view\"}\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<nlohmann::json> views = run.With("view");
    ASSERT_EQ(views.size(), 4u);
    // 100 px right turns 10 degrees left; 40 px up tilts 4 degrees down. Press, four moves and the
    // release are six frames.
    EXPECT_NEAR(views[0]["view"]["pan"]["yaw"].get<double>(), 350.0, 1e-2);
    EXPECT_NEAR(views[0]["view"]["pan"]["pitch"].get<double>(), 4.0, 1e-2);
    EXPECT_EQ(views[0]["frame"].get<int>(), 1 + 6);
    // After a release the first pinch step only takes the fingers' distance as its new start; each
    // further 20 px wider narrows the view by 1 degree: four steps of 40 px take 8 degrees.
    EXPECT_NEAR(views[1]["view"]["fieldOfView"].get<double>(), 52.0, 1e-2);
    // Spreading by 1000 px more stops at 10 degrees; closing by 2000 px stops at 100.
    EXPECT_NEAR(views[2]["view"]["fieldOfView"].get<double>(), 10.0, 1e-2);
    EXPECT_NEAR(views[3]["view"]["fieldOfView"].get<double>(), 100.0, 1e-2);
    // The pinch turned nothing.
    EXPECT_NEAR(views[3]["view"]["pan"]["yaw"].get<double>(), 350.0, 1e-2);
}
