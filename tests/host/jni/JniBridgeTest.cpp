// The module inside a real Java virtual machine: a Java host installs its activity and calls the
// module's entry methods from a thread of its own; the module's calls reach the host's static
// methods on the activity's interface thread, in order, with the bridge's argument lists.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/android/JavaBridge.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/StoredSettings.h"
#include "host/jni/JniHostEntry.h"
#include "host/jni/JniJavaBridge.h"
#include "host/jni/JniStrings.h"
#include "module/scene/ModuleScene.h"
#include "tests/host/jni/TestJvm.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace Quorvane;
using Quorvane::Testing::TestJvm;

namespace {

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A null array gives an empty list, and a null element becomes the text "null", so the count and
// order of the calls are kept.
std::vector<std::string> ToStrings(JNIEnv* env, jobjectArray array)
{
    std::vector<std::string> result;
    for (jsize at = 0; array != nullptr && at < env->GetArrayLength(array); ++at)
    {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, at));
        result.push_back(Host::JniStrings::FromJava(env, item).value_or("null"));
        // Each element fetched is a new local reference; releasing it here keeps a long list from
        // filling the table of local references.
        env->DeleteLocalRef(item);
    }
    return result;
}

// Gives each test a started Java host, a fresh player and a bridge between them. Calls into the
// module go through HostCall and the attached player; calls out of it go through the current
// JavaBridge and are read back with HostHeard.
class JniBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mVm = TestJvm::Get();
        ASSERT_NE(mVm, nullptr);
        mEnv = TestJvm::Env();
        mHost = TestJvm::FindClass("quorvane/testhost/TestHost");
        mBridgeClass = TestJvm::FindClass("quorvane/quorvane_vontu/library/BridgeActivity");
        jclass playerClass = TestJvm::FindClass("quorvane/engine/player/EnginePlayer");
        ASSERT_TRUE(mHost != nullptr && mBridgeClass != nullptr && playerClass != nullptr);
        mEnv->CallStaticVoidMethod(mHost, mEnv->GetStaticMethodID(mHost, "start", "()V"));

        mPlayer = std::make_unique<Engine::Player>();
        mBridge = std::make_unique<Host::JniJavaBridge>(mVm, mEnv, playerClass);
        ASSERT_TRUE(mBridge->IsReady());
        // The bridge is made current before the player is attached, so an entry call that arrives
        // at once already finds a way back to Java.
        Engine::JavaBridge::SetCurrent(mBridge.get());
        ASSERT_TRUE(Host::JniHostEntry::Attach(mEnv, *mPlayer));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at an assertion; without a virtual machine there
        // is no environment to call through.
        if (mEnv != nullptr)
        {
            // Detached first, so that no entry call from the host's thread can reach the player
            // while it is being destroyed.
            Host::JniHostEntry::Detach(mEnv);
            mPlayer.reset();
            mEnv->CallStaticVoidMethod(mHost, mEnv->GetStaticMethodID(mHost, "stop", "()V"));
            // SetCurrent was given a bare pointer, so it is cleared before the bridge it points to
            // is destroyed.
            Engine::JavaBridge::SetCurrent(nullptr);
            mBridge.reset();
        }
    }

    // The host calls an entry method from its own Java thread; false when no module took it.
    bool HostCall(const std::string& method, const std::string& argument)
    {
        jmethodID call = mEnv->GetStaticMethodID(mHost, "call",
                                                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z");
        jstring object = Host::JniStrings::ToJava(mEnv, Module::ModuleScene::mHostObjectName);
        jstring name = Host::JniStrings::ToJava(mEnv, method);
        jstring text = Host::JniStrings::ToJava(mEnv, argument);
        bool sent = mEnv->CallStaticBooleanMethod(mHost, call, object, name, text) == JNI_TRUE;
        // A Java exception would make the returned value meaningless and must not be pending when
        // further JNI calls are made.
        EXPECT_FALSE(mEnv->ExceptionCheck());
        return sent;
    }
    // The calls the Java host recorded, waiting up to 10 s for at least `count`.
    std::vector<std::string> HostHeard(int count)
    {
        jmethodID wait = mEnv->GetStaticMethodID(mBridgeClass, "waitForCalls", "(IJ)[Ljava/lang/String;");
        // The arguments pass through C varargs, where nothing converts them. The method takes a
        // Java long for the time, so the number must be a jlong; a plain int would be read
        // wrongly.
        auto calls =
            static_cast<jobjectArray>(mEnv->CallStaticObjectMethod(mBridgeClass, wait, count, jlong{10000}));
        return ToStrings(mEnv, calls);
    }
    // The logs are not cleared between waits, so a text that an earlier step has already logged
    // would end the wait at once.
    bool RunUntilLogged(const std::string& text, int frames)
    {
        return mPlayer->RunUntil([&] { return mLogs.Has(text); }, frames);
    }

    // Declared first and so destroyed last: it outlives the player and the bridge.
    Testing::LogCapture mLogs;
    JavaVM* mVm = nullptr;
    JNIEnv* mEnv = nullptr;
    jclass mHost = nullptr;
    jclass mBridgeClass = nullptr;
    std::unique_ptr<Engine::Player> mPlayer;
    std::unique_ptr<Host::JniJavaBridge> mBridge;
};

}  // namespace

TEST_F(JniBridgeTest, StartUpPreviewAndBackReachTheJavaHostInOrderOnItsInterfaceThread)
{
    Tests::TempFolder device;
    // The test works on a copy, so whatever is written under the data path leaves the fixture
    // alone.
    std::filesystem::copy(std::string(QUORVANE_FIXTURES_DIR) + "/model/device", device.Path(),
                          std::filesystem::copy_options::recursive);
    // The data path is shared by the whole process and is put back at the end. The settings are
    // reloaded after each change, so that they belong to the path now in force.
    std::string oldData = Engine::Application::GetPersistentDataPath();
    Engine::Application::SetPersistentDataPath(device.Path().string());
    Engine::StoredSettings::Reload();
    Engine::Screen::SetSize(1280, 720);
    Module::ModuleScene::Build(mPlayer->GetScene());

    mPlayer->RunFrames(2);
    // A recorded call reads thread, method, then arguments, joined by bars; "activity" stands for
    // the activity object.
    ASSERT_EQ(HostHeard(1),
              (std::vector<std::string>{"interface|launchMainFragment|activity|LoginFragment"}));

    std::string request = ReadFile(std::string(QUORVANE_FIXTURES_DIR) + "/model/preview.json");
    // The search starts over after each replacement and ends because the new text does not contain
    // "{server}", which is 8 characters long.
    for (std::size_t at; (at = request.find("{server}")) != std::string::npos;)
    {
        // The folder does not exist, so nothing can be loaded from the server address and the
        // preview has to open without it.
        request.replace(at, 8, "file://" + device.Path().string() + "/no-such-folder");
    }
    // The fragment name sent here is expected back as an argument of the last call the host hears.
    ASSERT_TRUE(HostCall("SavePreFrag", "ListingFragment"));
    ASSERT_TRUE(HostCall("OnPhotoPick", request));
    ASSERT_TRUE(RunUntilLogged("[MainController.OnEnterPreview]", 600));
    mPlayer->RunSeconds(1.1);
    ASSERT_TRUE(HostCall("OnBackToNative", "back"));
    ASSERT_TRUE(RunUntilLogged("[MainController.OnLeavePreview]", 120));
    mPlayer->RunFrames(3);

    // The list still holds the call from start-up, so two means that one and at least one more.
    // Only the first and last are fixed; others may lie between them if they came on the interface
    // thread.
    std::vector<std::string> heard = HostHeard(2);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "interface|launchMainFragment|activity|LoginFragment");
    EXPECT_EQ(heard.back(), "interface|hideZentilFragment|activity|ListingFragment|preivew");
    for (const std::string& call : heard)
    {
        EXPECT_EQ(call.rfind("interface|", 0), 0u) << call;
    }
    Engine::Application::SetPersistentDataPath(oldData);
    Engine::StoredSettings::Reload();
}

TEST_F(JniBridgeTest, TextCrossesAsRealUtf8)
{
    // Characters outside the basic plane and NUL are where JNI's own modified UTF-8 differs.
    const std::vector<std::string> texts = {
        "", "plain", "caf\xC3\xA9", "\xE6\x9C\x88", "\xF0\x9F\x8F\xA0 home", std::string("a\0b", 3)};
    // The last text is built with its length, 3, because a plain literal would end at the NUL and
    // test only "a".
    for (const std::string& text : texts)
    {
        jstring java = Host::JniStrings::ToJava(mEnv, text);
        ASSERT_NE(java, nullptr);
        EXPECT_EQ(Host::JniStrings::FromJava(mEnv, java), text);
        mEnv->DeleteLocalRef(java);
    }
    // The round trip would also pass if both directions made the same mistake, so this looks at
    // the Java side itself: four UTF-8 bytes must become two UTF-16 units.
    jstring house = Host::JniStrings::ToJava(mEnv, "\xF0\x9F\x8F\xA0");
    EXPECT_EQ(mEnv->GetStringLength(house), 2) << "one character outside the basic plane is a surrogate pair";
    // A null Java string stays distinct from an empty one, which came back as "" above.
    EXPECT_FALSE(Host::JniStrings::FromJava(mEnv, nullptr).has_value());
}

TEST_F(JniBridgeTest, WhatTheHostDoesNotOfferIsLoggedAndNothingBreaks)
{
    // A real activity is passed to the first two calls, so that only the method or class name can
    // be what fails.
    Engine::JavaValue activity =
        mBridge->ReadStaticField("quorvane.engine.player.EnginePlayer", "currentActivity");
    ASSERT_EQ(activity.kind, Engine::JavaValue::Kind::Object);

    mBridge->CallStaticMethod("quorvane.quorvane_vontu.library.BridgeActivity", "noSuchMethod", {activity});
    mBridge->CallStaticMethod("quorvane.no.SuchClass", "launchMainFragment", {activity});
    // A number is no activity: the two-argument method with a string where the activity goes
    // still fits its Object parameter, but a wrong count fits nothing.
    mBridge->CallStaticMethod("quorvane.quorvane_vontu.library.BridgeActivity", "sucSaveWebPhoto",
                              {Engine::JavaValue::String("a"), Engine::JavaValue::String("b")});
    // One line for each of the three calls: an unknown method, an unknown class and arguments that
    // do not fit are logged with the same prefix.
    EXPECT_EQ(mLogs.CountPrefix("[JniJavaBridge] No static method "), 3);

    // A field that is not there reads as a Null value, so callers can test the kind.
    EXPECT_EQ(mBridge->ReadStaticField("quorvane.engine.player.EnginePlayer", "noSuchField").kind,
              Engine::JavaValue::Kind::Null);
    mBridge->PostToInterfaceThread(Engine::JavaValue::Object("nobody"), "runOnUiThread", [] {});
    EXPECT_TRUE(mLogs.Has("[JniJavaBridge] No activity to post to: the call is dropped"));

    // TearDown detaches again after this, so a second Detach has to be harmless.
    Host::JniHostEntry::Detach(mEnv);
    EXPECT_FALSE(HostCall("OnBackToNative", "x")) << "no module is attached any more";
}
