/*
 * Checks the controller between the host app and the event bus in both directions. Inbound, a host
 * message addressed to the controller's scene object by method name must become a command on the
 * bus, which Record turns into text. Outbound, a command queued on the bus must become a Java
 * call, which the bridge records and CallsAfter returns. Both directions need a frame to run
 * before anything can be compared. The last two tests skip the bus and call the JSON builder
 * directly.
 */
#include "module/core/NativeController.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "module/core/EventManager.h"
#include "module/core/commands/NotifyModuleBackCommand.h"
#include "module/core/commands/NotifyModuleChangeFirebaseBranchCommand.h"
#include "module/core/commands/NotifyModulePhotoBlurCommand.h"
#include "module/core/commands/NotifyModulePreprocessDataCommand.h"
#include "module/core/commands/NotifyModuleRefreshProfileCommand.h"
#include "module/core/commands/NotifyModuleScanCommand.h"
#include "module/core/commands/NotifyModuleSetScreenOrientation.h"
#include "module/core/commands/NotifyNativeBlurFinishedCommand.h"
#include "module/core/commands/NotifyNativeChangeBarStatusCommand.h"
#include "module/core/commands/NotifyNativeChangeOrientationCommand.h"
#include "module/core/commands/NotifyNativeEditCloudImageCommand.h"
#include "module/core/commands/NotifyNativeEditImageCommand.h"
#include "module/core/commands/NotifyNativeExportFloorPlanFinishedCommand.h"
#include "module/core/commands/NotifyNativeInitialCommand.h"
#include "module/core/commands/NotifyNativeModuleWindowStatusCommand.h"
#include "module/core/commands/NotifyNativeRecordGACommand.h"
#include "module/core/commands/NotifyNativeSaveMarkerData.h"
#include "module/scene/ModuleScene.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Module::EventRelative;
using Quorvane::Engine::BridgeCall;
using Quorvane::Engine::JavaValue;
using Quorvane::Module::ModuleScene;

namespace {

const char* kBridgeClass = "quorvane.quorvane_vontu.library.BridgeActivity";

class NativeControllerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    // Only the bus and the bridge: no other part listens, so what arrives is what the bridge sent.
    NativeControllerTest()
    {
        // The bus goes in first, so it is already in the scene when the controller's Initialize
        // runs.
        GetScene().CreateObject("EventManager")->AddComponent<EventManager>();
        // The object must carry this name, because SendHostMessage finds its target by it.
        GetScene().CreateObject(ModuleScene::mHostObjectName)->AddComponent<NativeController>()->Initialize();
        bus = EventManager::Instance();
    }

    // Adds a listener that appends one line of text for each Command delivered. All types share
    // one vector, so a test can compare the order across different commands. The type's name keeps
    // the listener names apart, and describe is captured by copy because the listener outlives
    // this call.
    template <typename Command>
    void Record(std::function<std::string(const Command&)> describe)
    {
        bus->AddListener(
            EventDelegate<Command>(this, typeid(Command).name(),
                                   [this, describe](const Command& c) { received.push_back(describe(c)); }));
    }

    // The frames let the bus deliver what was queued. Waiting for the bridge to go idle lets calls
    // already handed to it finish before the list is read; otherwise the list could come up short.
    std::vector<BridgeCall> CallsAfter(int frames)
    {
        RunFrames(frames);
        Bridge().WaitIdle();
        return Bridge().GetCalls();
    }

    EventManager* bus;
    std::vector<std::string> received;
};

JavaValue Text(const char* text) { return JavaValue::String(text); }
// The expected first argument of the calls that take the activity.
const JavaValue kActivity = JavaValue::Object("activity");

}  // namespace

TEST_F(NativeControllerTest, EachEntryMethodQueuesItsCommand)
{
    // The prefix names the command type, so an entry method that queues the wrong command fails
    // even when the text it carries is right.
    Record<NotifyModulePreprocessDataCommand>([](const auto& c) { return "preprocess:" + c.AllData(); });
    Record<NotifyModuleScanCommand>([](const auto& c) { return "scan:" + c.DataJSON(); });
    Record<NotifyModuleRefreshProfileCommand>([](const auto& c) { return "profile:" + c.NewProfileJSON(); });
    Record<NotifyModuleChangeFirebaseBranchCommand>([](const auto& c) { return "branch:" + c.Data(); });
    Record<NotifyModuleBackCommand>([](const auto& c) { return "back:" + c.Message(); });
    Record<NotifyModulePhotoBlurCommand>([](const auto& c) { return "blur:" + c.DataPath(); });
    Record<NotifyModuleSetScreenOrientation>(
        [](const auto& c) { return "orientation:" + c.OrientationKey(); });

    // Some arguments are deliberately not JSON or not a real orientation: "not json at all" and
    // "sideways" must arrive unchanged, which shows that the entry methods pass text on without
    // parsing it.
    const std::pair<const char*, const char*> calls[] = {
        {"OnPhotoPick", "not json at all"},
        {"OnScanClick", "{\"profile\":{}}"},
        {"OnRefreshProfile", "{}"},
        {"SetFirebaseBranch", "{\"branchName\":\"test\"}"},
        {"OnBackToNative", "x"},
        {"OnPictureSaved", "/data/p.jpg"},
        {"SetScreenOrientation", "sideways"},
    };
    for (const auto& [method, argument] : calls)
    {
        GetPlayer().SendHostMessage(ModuleScene::mHostObjectName, method, argument);
    }
    // Nothing may arrive yet: entry methods queue their command and do not deliver it within the
    // host's call.
    EXPECT_TRUE(received.empty());
    // Host calls arrive between frames; the next frame's drain delivers what they queued.
    RunFrames(1);
    // The whole vector is compared, so the commands must arrive in the order of the host calls,
    // once each.
    EXPECT_EQ(received, (std::vector<std::string>{"preprocess:not json at all", "scan:{\"profile\":{}}",
                                                  "profile:{}", "branch:{\"branchName\":\"test\"}", "back:x",
                                                  "blur:/data/p.jpg", "orientation:sideways"}));
}

TEST_F(NativeControllerTest, OutboundCommandsBecomeOneBridgeCallEach)
{
    // One command with the Java method and the exact arguments it must lead to. The base pointer
    // lets unrelated command types share one table.
    struct Case
    {
        std::shared_ptr<BaseEvent> command;
        const char* method;
        std::vector<JavaValue> arguments;
    };
    // An ordered object keeps keys as they were inserted, so the expected text further down can
    // rely on category coming before count.
    nlohmann::ordered_json ga = nlohmann::ordered_json::object();
    ga["category"] = "button";
    ga["count"] = 2;
    // The calls take three shapes. Some pass the activity first, sucSaveWebPhoto passes only the
    // path, and the general events all go through sendEventToListener with one JSON text holding
    // action and params. The window status case has Null as its second argument because no
    // fragment was saved in this test. An edit image command has no data, yet its params key is
    // still there, as null.
    const std::vector<Case> cases = {
        {std::make_shared<NotifyNativeInitialCommand>("LoginFragment"),
         "launchMainFragment",
         {kActivity, Text("LoginFragment")}},
        {std::make_shared<NotifyNativeModuleWindowStatusCommand>(NativeController::AndroidBackMode::Preivew),
         "hideZentilFragment",
         {kActivity, JavaValue::Null(), Text("preivew")}},
        {std::make_shared<NotifyNativeChangeBarStatusCommand>("true"),
         "hideActionBar",
         {kActivity, Text("true")}},
        {std::make_shared<NotifyNativeSaveMarkerData>("[]"), "saveEditPoint", {kActivity, Text("[]")}},
        {std::make_shared<NotifyNativeBlurFinishedCommand>("/p.jpg"), "sucSaveWebPhoto", {Text("/p.jpg")}},
        {std::make_shared<NotifyNativeExportFloorPlanFinishedCommand>("/plan.png"),
         "sendEventToListener",
         {Text("{\"action\":\"exportFloorPlanFile\",\"params\":\"/plan.png\"}")}},
        {std::make_shared<NotifyNativeChangeOrientationCommand>("portrait"),
         "sendEventToListener",
         {Text("{\"action\":\"orientation\",\"params\":\"portrait\"}")}},
        {std::make_shared<NotifyNativeEditImageCommand>(),
         "sendEventToListener",
         {Text("{\"action\":\"editImage\",\"params\":null}")}},
        {std::make_shared<NotifyNativeEditCloudImageCommand>("p1", nlohmann::ordered_json{{"id", "b1"}}),
         "sendEventToListener",
         {Text("{\"action\":\"editCloudImage\",\"params\":{\"currentPanoId\":\"p1\",\"buildingsData\":{"
               "\"id\":\"b1\"}}}")}},
        {std::make_shared<NotifyNativeRecordGACommand>(ga),
         "sendEventToListener",
         {Text("{\"action\":\"gaEvent\",\"params\":{\"category\":\"button\",\"count\":2}}")}},
    };
    for (const Case& c : cases)
    {
        // True means the bus accepted the command. All ten are queued before a frame runs, so the
        // single frame below has to deliver them all, in order.
        EXPECT_TRUE(bus->QueueEvent(c.command));
    }
    std::vector<BridgeCall> calls = CallsAfter(1);
    // Has to stop the test on a mismatch, because the loop indexes calls by the length of cases
    // and would read past the end of a shorter list.
    ASSERT_EQ(calls.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        // Names the failing case by its Java method. Five cases share sendEventToListener, so for
        // those the printed arguments tell which one it was.
        SCOPED_TRACE(cases[i].method);
        EXPECT_EQ(calls[i].className, kBridgeClass);
        EXPECT_EQ(calls[i].methodName, cases[i].method);
        EXPECT_EQ(calls[i].arguments, cases[i].arguments);
    }
    EXPECT_TRUE(
        Logs().Has("[NativeController.GetNativeParams] JSON = {\"action\":\"editImage\",\"params\":null}"));
    // The log uses the controller's own name for the operation, not the Java method, which for
    // this command is hideZentilFragment.
    EXPECT_TRUE(Logs().Has("[NativeController.CallBridgeTemplate] Method = ChangeModuleWindowStatus"));
    EXPECT_TRUE(Logs().Has("[NativeController.CallBridgeTemplate] Others = preivew"));
}

TEST_F(NativeControllerTest, OnlyTheLastSavedFragmentIsSent)
{
    // Each save replaces the one before. The window command then carries DetailFragment in the
    // place where the table in the test above expects Null, and ListFragment is never sent.
    GetPlayer().SendHostMessage(ModuleScene::mHostObjectName, "SavePreFrag", "ListFragment");
    GetPlayer().SendHostMessage(ModuleScene::mHostObjectName, "SavePreFrag", "DetailFragment");
    RunFrames(1);
    bus->QueueEvent(
        std::make_shared<NotifyNativeModuleWindowStatusCommand>(NativeController::AndroidBackMode::Preivew));
    std::vector<BridgeCall> calls = CallsAfter(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments,
              (std::vector<JavaValue>{kActivity, Text("DetailFragment"), Text("preivew")}));
}

TEST_F(NativeControllerTest, DesktopEditorLogsCallsWithoutMakingThem)
{
    // The editor flag is shared by the whole process and is cleared on the last line. The checks
    // between are EXPECT, not ASSERT, so a failed one still reaches that line and later tests make
    // their calls again.
    Quorvane::Engine::Application::SetEditor(true);
    bus->QueueEvent(std::make_shared<NotifyNativeInitialCommand>("LoginFragment"));
    EXPECT_TRUE(CallsAfter(1).empty());
    EXPECT_TRUE(Logs().Has("[NativeController.CallBridgeTemplate] Method = Initial"));
    EXPECT_TRUE(Logs().Has("[NativeController.CallBridgeTemplate] Params = LoginFragment"));
    EXPECT_TRUE(Logs().Has("[NativeController.CallBridgeTemplate] Others = "));
    Quorvane::Engine::Application::SetEditor(false);
}

TEST_F(NativeControllerTest, UnknownGeneralActionIsEmptyWithNullParams)
{
    auto* native = NativeController::Instance();
    // The cast makes a value that has no action text. The result is still complete JSON with both
    // keys, and the "x" passed in is dropped instead of being sent under an empty action.
    EXPECT_EQ(native->GetNativeParams(static_cast<NativeController::NativeParams>(99), "x"),
              "{\"action\":\"\",\"params\":null}");
}

TEST_F(NativeControllerTest, TextThatIsNotUtf8NeverBreaksTheEventJson)
{
    auto* native = NativeController::Instance();
    // The bytes ff and fe never occur in UTF-8, and by default the JSON library throws when it
    // writes such text. The call must return normally all the same.
    std::string json = native->GetNativeParams(NativeController::NativeParams::ExportFloorPlan,
                                               std::string("/pl\xff\xfe.png"));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What becomes of the two bad bytes is left open.
    EXPECT_EQ(json.rfind("{\"action\":\"exportFloorPlanFile\",\"params\":\"/pl", 0), 0u);
}
