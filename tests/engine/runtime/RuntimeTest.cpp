/*
 * Checks that the state behind the static facades lives and dies with the current runtime. A
 * player brings a Runtime with it; the facades read from and write to that one, so when it goes a
 * later player starts from the defaults. With no runtime, reads give defaults while changes are
 * reported and lost, and a second runtime beside a living one breaks a precondition. Look gathers
 * the state into a Leftovers value, so the same view can be taken of a busy player and of a fresh
 * one.
 */
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/android/DesktopJavaBridge.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/Material.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/WebRequest.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Contract.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiEventRouter.h"
#include "engine/xr/XRSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

namespace Quorvane::Engine {
namespace {

// Holds one task that is still waiting when its player is destroyed; mResumed would show if the
// wait had ended early.
class Waiter : public Behaviour
{
public:
    Task<> WaitLong()
    {
        co_await WaitSeconds{100.0};
        ++mResumed;
    }
    int mResumed = 0;
};

// Everything a player leaves behind when it goes, looked at through the static facades.
struct Leftovers
{
    double now;
    long long frame;
    int touches;
    bool mouse;
    int screenWidth;
    bool fullScreen;
    std::size_t waits;
    std::size_t tweens;
    bool router;
    std::size_t transfers;
    bool skybox;
    bool bridge;
    bool readerThread;
    std::size_t resources;
    std::string headset;
    bool stereo;
    float headYaw;
    int vibrations;
};

// The values fill Leftovers by position, so a new field needs its value at the same place in both
// lists; two swapped values of one type would still compile.
Leftovers Look(Player& player)
{
    Runtime& runtime = player.GetRuntime();
    return {Time::Now(),
            Time::FrameCount(),
            Input::GetTouchCount(),
            Input::IsMousePresent(),
            Screen::GetWidth(),
            Screen::IsFullScreen(),
            player.GetScheduler().GetWaitingCount(),
            TweenEngine::GetActiveCount(),
            UiEventRouter::Current() != nullptr,
            runtime.HasNetwork() ? NetworkSession::Instance().GetActiveCount() : 0,
            Environment::GetSkybox() != nullptr,
            JavaBridge::Current() != nullptr,
            runtime.GetFileReader().HasWorker(),
            runtime.GetLoadedResources().size(),
            XRSettings::LoadedDeviceName(),
            XRSettings::IsEnabled(),
            XRSettings::GetHeadPose().y,
            Device::GetVibrationCount()};
}

TEST(RuntimeTest, TwoPlayersOneAfterTheOtherStartClean)
{
    Tests::TempFolder assets;
    assets.Write("resources/Texts/hello.txt", "hello");
    const std::string oldAssets = Application::GetAssetsPath();
    Application::SetAssetsPath(assets.Path().string());
    Tests::TestHttpServer server;
    server.Hang("GET", "/slow");
    // Bridge and request are declared outside the block so that both outlive the first player: the
    // facade is given the bridge's address, and the request is looked at after the player has
    // gone.
    DesktopJavaBridge bridge;
    std::shared_ptr<WebRequest> request;
    {
        Player first;
        JavaBridge::SetCurrent(&bridge);
        Scene& scene = first.GetScene();
        auto* waiter = scene.CreateObject("Waiter")->AddComponent<Waiter>();
        // The 100 s wait here and the 50 s tween below are long enough to be still pending after
        // the 30 frames.
        waiter->StartTask(waiter->WaitLong());
        scene.CreateObject("EventSystem")->AddComponent<UiEventRouter>();
        SceneObject* moving = scene.CreateObject("Moving");
        TweenEngine::MoveLocalTo(*moving, Vector3(1, 2, 3), 50.0f);
        Screen::SetSize(400, 300);
        Screen::SetFullScreen(false);
        Environment::SetSkybox(std::make_shared<Material>(nullptr, "Sky"));
        request = WebRequest::Create(HttpMethod::Get, server.BaseUrl() + "/slow");
        request->Send();
        // The test drops the returned pointer at once, yet the count below is 1: the runtime
        // itself keeps loaded resources.
        ASSERT_NE(PackagedResources::Load("Texts/hello"), nullptr);
        FileReader::Read(assets.Write("pano.jpg", "bytes"));
        XRSettings::LoadDeviceByName(XRSettings::kCardboard);
        XRSettings::SetEnabled(true);
        XRSettings::SetHeadPose(Vector3(0, 40, 0));
        Device::Vibrate(30);
        first.RunFrames(30);
        // Fed after the last frame, so no frame of this player follows it; input that outlived the
        // player would show in the second one's first frame.
        Input::Feed({{Touch{1, Vector2(5, 5), Vector2(), TouchPhase::Began}}, true, Vector2(5, 5)});

        Leftovers busy = Look(first);
        EXPECT_GT(busy.now, 0.0);
        EXPECT_EQ(busy.frame, 30);
        EXPECT_TRUE(busy.mouse);
        EXPECT_EQ(busy.screenWidth, 400);
        EXPECT_EQ(busy.waits, 1u);
        EXPECT_EQ(busy.tweens, 1u);
        EXPECT_TRUE(busy.router);
        EXPECT_EQ(busy.transfers, 1u);
        EXPECT_TRUE(busy.skybox);
        EXPECT_TRUE(busy.bridge);
        EXPECT_TRUE(busy.readerThread);
        EXPECT_EQ(busy.resources, 1u);
        EXPECT_EQ(busy.headset, XRSettings::kCardboard);
        EXPECT_TRUE(busy.stereo);
        EXPECT_EQ(busy.headYaw, 40.0f);
        EXPECT_EQ(busy.vibrations, 1);
        EXPECT_EQ(waiter->mResumed, 0);
    }
    EXPECT_EQ(Runtime::Current(), nullptr);
    EXPECT_TRUE(request->IsDone());  // the transfer went with the first player, unanswered
    {
        Player second;
        // Looked at before the second player runs a frame, so the values are what construction
        // leaves, with nothing refreshed by a frame yet.
        Leftovers clean = Look(second);
        EXPECT_EQ(clean.now, 0.0);
        EXPECT_EQ(clean.frame, 0);
        EXPECT_EQ(clean.touches, 0);
        EXPECT_FALSE(clean.mouse);
        // Compared with a default ScreenState rather than a number, so the test follows a changed
        // default; the first player had set 400.
        EXPECT_EQ(clean.screenWidth, ScreenState{}.width);
        EXPECT_TRUE(clean.fullScreen);
        EXPECT_EQ(clean.waits, 0u);
        EXPECT_EQ(clean.tweens, 0u);
        EXPECT_FALSE(clean.router);
        EXPECT_EQ(clean.transfers, 0u);
        EXPECT_FALSE(clean.skybox);
        EXPECT_FALSE(clean.bridge);
        EXPECT_FALSE(clean.readerThread);
        EXPECT_EQ(clean.resources, 0u);
        EXPECT_EQ(clean.headset, "");
        EXPECT_FALSE(clean.stereo);
        EXPECT_EQ(clean.headYaw, 0.0f);
        EXPECT_EQ(clean.vibrations, 0);
        EXPECT_FALSE(XRSettings::IsRendering());
        second.RunFrames(1);
        EXPECT_EQ(Input::GetTouchCount(), 0);  // the input fed to the first player is gone too
        EXPECT_EQ(Time::FrameCount(), 1);
    }
    Application::SetAssetsPath(oldAssets);
}

TEST(RuntimeTest, WithoutAPlayerFacilitiesReadTheirDefaults)
{
    // A runtime left by an earlier test would answer the reads below, so the test stops here if
    // there is one.
    ASSERT_EQ(Runtime::Current(), nullptr);
    EXPECT_EQ(Time::Now(), 0.0);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Input::GetTouchCount(), 0);
    EXPECT_EQ(Screen::GetWidth(), ScreenState{}.width);
    EXPECT_EQ(TaskScheduler::Current(), nullptr);
    EXPECT_EQ(TweenEngine::GetActiveCount(), 0u);
    EXPECT_EQ(UiEventRouter::Current(), nullptr);
    EXPECT_EQ(Environment::GetSkybox(), nullptr);
    EXPECT_EQ(JavaBridge::Current(), nullptr);
    EXPECT_FALSE(Player::HasCurrent());
    EXPECT_EQ(XRSettings::LoadedDeviceName(), "");
    EXPECT_FALSE(XRSettings::IsRendering());
    EXPECT_EQ(Device::GetVibrationCount(), 0);
    auto request = WebRequest::Create(HttpMethod::Get, "http://127.0.0.1:9/");
    request->Send();
    // Send finishes the request on the spot, with the reason as its error text, so a caller need
    // not wait for a frame that will not come.
    EXPECT_TRUE(request->IsDone());
    EXPECT_NE(request->GetError().find("No player is running"), std::string::npos);
}

// A change made with no runtime would be lost unseen: test builds stop, release logs it.
TEST(RuntimeDeathTest, ChangingAFacilityWithoutAPlayerIsReported)
{
    ASSERT_EQ(Runtime::Current(), nullptr);
    // Each change is held as a function so that it runs inside the death test's child process or
    // under the log capture, not while the table is built.
    const struct
    {
        const char* facility;
        std::function<void()> change;
    } cases[] = {
        {"Screen", [] { Screen::SetSize(10, 10); }},
        {"Input", [] { Input::Feed({}); }},
        {"JavaBridge",
         [] {
             DesktopJavaBridge bridge;
             JavaBridge::SetCurrent(&bridge);
         }},
        {"TaskScheduler",
         [] {
             TaskScheduler scheduler;
             TaskScheduler::SetCurrent(&scheduler);
         }},
        {"Environment", [] { Environment::SetSkybox(std::make_shared<Material>(nullptr, "Sky")); }},
        {"XRSettings", [] { XRSettings::LoadDeviceByName(XRSettings::kCardboard); }},
        {"XRSettings", [] { XRSettings::SetHeadPose(Vector3(0, 40, 0)); }},
        {"Device", [] { Device::Vibrate(30); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.facility);
        std::string line = std::string("[Runtime] ") + c.facility +
                           " was changed with no player running; the change is lost";
        if constexpr (Contract::kAborts)
        {
            // The threadsafe style runs the test binary anew for the child process instead of just
            // carrying on from a fork, which suits a process that may have threads.
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            // The expected text is a regular expression, hence the escaped brackets around
            // Runtime.
            EXPECT_DEATH(c.change(),
                         "\\[Runtime\\] " + std::string(c.facility) + " was changed with no player running");
        }
        else
        {
            Testing::LogCapture logs;
            c.change();
            EXPECT_TRUE(logs.Has(LogLevel::Error, line));
        }
    }
    // Reads stay quiet and give the defaults.
    EXPECT_EQ(Screen::GetWidth(), ScreenState{}.width);
    // Where changes abort, they ran in child processes, so it is in the logging build that these
    // reads prove nothing was stored.
    EXPECT_EQ(Input::GetTouchCount(), 0);
    EXPECT_EQ(JavaBridge::Current(), nullptr);
    EXPECT_EQ(TaskScheduler::Current(), nullptr);
    EXPECT_EQ(Environment::GetSkybox(), nullptr);
    EXPECT_EQ(XRSettings::LoadedDeviceName(), "");
    EXPECT_EQ(XRSettings::GetHeadPose().y, 0.0f);
    EXPECT_EQ(Device::GetVibrationCount(), 0);
}

TEST(RuntimeDeathTest, ASecondRuntimeWhileOneLivesBreaksItsContract)
{
    Runtime first;
    if constexpr (Contract::kAborts)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(Runtime second, "Runtime::Runtime: precondition failed: noOtherRuntime");
    }
    else
    {
        Testing::LogCapture logs;
        {
            // Made in a block of its own so that its destructor runs while first still lives; it
            // must leave first as the current runtime.
            Runtime second;
            EXPECT_EQ(Runtime::Current(), &first);  // the second stays out of reach
        }
        EXPECT_EQ(Runtime::Current(), &first);
        EXPECT_TRUE(
            logs.Has(LogLevel::Error, "[Contract] Runtime::Runtime: precondition failed: noOtherRuntime"));
    }
}

TEST(RuntimeTest, ARuntimeOfItsOwnServesATestWithoutAPlayer)
{
    {
        // Screen needs a Runtime but no Player, and its height falls back to the default once the
        // runtime's block ends.
        Runtime runtime;
        EXPECT_EQ(Runtime::Current(), &runtime);
        EXPECT_FALSE(Player::HasCurrent());
        Screen::SetSize(10, 20);
        EXPECT_EQ(Screen::GetHeight(), 20);
    }
    EXPECT_EQ(Runtime::Current(), nullptr);
    EXPECT_EQ(Screen::GetHeight(), ScreenState{}.height);
}

}  // namespace
}  // namespace Quorvane::Engine
