/*
 * Checks that analytics events reach the host as sendEventToListener calls whose first argument is
 * a JSON text with the action "gaEvent". The fixture builds the module scene and discards the
 * calls made while it starts. Sending is not immediate, so frames are run and the bridge is waited
 * on before calls are read. One test calls the controller directly and compares exact text; the
 * other taps a control and compares the parsed params.
 */
#include "module/services/GAController.h"

#include <gtest/gtest.h>

#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiEventRouter.h"
#include "module/core/EventManager.h"
#include "module/core/NativeController.h"
#include "module/scene/ModuleScene.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::GA::GAController;
using Quorvane::Module::GA::GATrigger;

namespace {

class GAControllerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    // Calls from scene start-up are drained before they are cleared; a late one would upset the
    // exact call counts below.
    GAControllerTest()
    {
        Quorvane::Module::ModuleScene::Build(GetScene());
        RunFrames(2);
        Bridge().WaitIdle();
        Bridge().ClearCalls();
    }
    // The params of each "gaEvent" the host received.
    std::vector<nlohmann::json> SentEvents()
    {
        RunFrames(2);
        Bridge().WaitIdle();
        std::vector<nlohmann::json> events;
        for (const BridgeCall& call : Bridge().GetCalls())
        {
            // The check for arguments comes before the parse because the first one is read without
            // a bounds check.
            if (call.methodName == "sendEventToListener" && !call.arguments.empty())
            {
                nlohmann::json event = nlohmann::json::parse(call.arguments[0].text);
                // A message without an action yields null here, which does not match, so it is
                // skipped.
                if (event["action"] == "gaEvent")
                {
                    // The whole message is kept, action included, so callers pick out "params"
                    // themselves.
                    events.push_back(event);
                }
            }
        }
        // Clearing makes a further call return only events sent since this one.
        Bridge().ClearCalls();
        return events;
    }
};

}  // namespace

TEST_F(GAControllerTest, EventsCarryExtrasThenCategoryEventAndEmptyLabels)
{
    GAController* ga = GAController::Instance();
    ga->Initialize();
    EXPECT_TRUE(Logs().Has("[GAController.Initialize] Initalize controller."));
    struct Case
    {
        GATrigger::Category category;
        GATrigger::Event event;
        std::optional<Json> extras;
        const char* expected;
    };
    // Fixed fields overwrite extras of the same name but keep the extras' position: label "mine"
    // becomes "" and stays first, and category "x" becomes "Panorama" in second place.
    const Case cases[] = {
        {GATrigger::Category::FloorPlan, GATrigger::Event::ClickRedraw, std::nullopt,
         R"({"action":"gaEvent","params":{"category":"FloorPlan","event":"ClickRedraw","labelType":"","label":""}})"},
        {GATrigger::Category::Panorama, GATrigger::Event::ScanFlowStart, Json{{"room", "kitchen"}},
         R"({"action":"gaEvent","params":{"room":"kitchen","category":"Panorama","event":"ScanFlowStart","labelType":"","label":""}})"},
        {GATrigger::Category::Panorama, GATrigger::Event::ClickHotspot,
         Json{{"label", "mine"}, {"category", "x"}},
         R"({"action":"gaEvent","params":{"label":"","category":"Panorama","event":"ClickHotspot","labelType":""}})"},
    };
    for (const Case& c : cases)
    {
        ga->SetAnalyticsData(c.category, c.event, c.extras);
        RunFrames(2);
        Bridge().WaitIdle();
        std::vector<BridgeCall> calls = Bridge().GetCalls();
        // Counts every bridge call, not just analytics, and stops the test before calls[0] could
        // be read from an empty list.
        ASSERT_EQ(calls.size(), 1u) << c.expected;
        EXPECT_EQ(calls[0].methodName, "sendEventToListener");
        // Compared as text, so the order of the keys counts too.
        EXPECT_EQ(calls[0].arguments[0].text, c.expected);
        Bridge().ClearCalls();
    }
}

TEST_F(GAControllerTest, ATapOnAMarkedControlSendsItsEvent)
{
    // The touches at (200, 200) land in the middle of this screen size, so the two must change
    // together.
    Screen::SetSize(400, 400);
    SceneObject* canvas = GetScene().Find("Canvas");
    SceneObject* control = GetScene().CreateObject("Redraw", canvas);
    control->AddComponent<RectLayout>()->SetSizeDelta({100, 100});
    control->AddComponent<Image>();
    // The test never calls the controller itself; the tap on this component has to produce the
    // event.
    control->AddComponent<GATrigger>(GATrigger::Category::FloorPlan, GATrigger::Event::ClickRedraw);

    InputFrame press;
    press.touches.push_back({0, {200, 200}, {}, TouchPhase::Began});
    Input::Feed(press);
    // Press and release are fed in separate frames; the frames that handle the release are run
    // inside SentEvents.
    RunFrames(1);
    InputFrame release;
    release.touches.push_back({0, {200, 200}, {}, TouchPhase::Ended});
    Input::Feed(release);
    std::vector<nlohmann::json> events = SentEvents();
    ASSERT_EQ(events.size(), 1u);
    // Parsing into nlohmann::json sorts the keys, so label comes before labelType here, unlike in
    // the text that was sent.
    EXPECT_EQ(events[0]["params"].dump(),
              R"({"category":"FloorPlan","event":"ClickRedraw","label":"","labelType":""})");
}
