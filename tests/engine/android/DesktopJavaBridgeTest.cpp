/*
 * Checks that calls posted to the desktop bridge's interface thread run there in posting order and
 * are recorded with their arguments.
 */
#include "engine/android/DesktopJavaBridge.h"

#include <gtest/gtest.h>

using namespace Quorvane::Engine;

TEST(DesktopJavaBridgeTest, PostedCallsRunInOrderOffTheCallingThread)
{
    DesktopJavaBridge bridge;
    std::vector<std::string> seen;
    std::thread::id callerThread = std::this_thread::get_id();
    std::thread::id listenerThread;
    bridge.SetCallListener([&](const BridgeCall& call) {
        seen.push_back(call.methodName);
        listenerThread = std::this_thread::get_id();
    });
    JavaValue activity = bridge.ReadStaticField("Player", "currentActivity");
    EXPECT_EQ(activity, JavaValue::Object("activity"));
    for (const char* method : {"first", "second", "third"})
    {
        // method and activity are captured by value because the call can run after this loop step
        // has ended.
        bridge.PostToInterfaceThread(activity, "runOnUiThread", [&bridge, method, activity] {
            bridge.CallStaticMethod("Bridge", method, {activity, JavaValue::Null()});
        });
    }
    // Waits for the other thread to finish, since seen and listenerThread are written there and
    // read here without a lock.
    bridge.WaitIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_NE(listenerThread, callerThread);
    ASSERT_EQ(bridge.GetCalls().size(), 3u);
    EXPECT_EQ(bridge.GetCalls()[0].arguments[1], JavaValue::Null());
}
