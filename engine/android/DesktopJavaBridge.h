#pragma once
// The desktop stand-in for the Java side: static fields read as named objects, static calls are
// recorded and handed to a listener, and posted tasks run in order on a thread of their own, as
// an Android interface thread would run them.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/JavaBridge.h"

namespace Quorvane::Engine {

struct BridgeCall
{
    std::string className;
    std::string methodName;
    std::vector<JavaValue> arguments;
    long long frame = 0;  // frame and clock time at which the call was posted
    double time = 0.0;
};

class DesktopJavaBridge : public JavaBridge
{
public:
    using CallListener = std::function<void(const BridgeCall&)>;

    DesktopJavaBridge();
    ~DesktopJavaBridge() override;

    JavaValue ReadStaticField(const std::string& className, const std::string& fieldName) override;
    void CallStaticMethod(const std::string& className, const std::string& methodName,
                          const std::vector<JavaValue>& arguments) override;
    void PostToInterfaceThread(const JavaValue& target, const std::string& method,
                               std::function<void()> task) override;

    // Called on the interface thread for every static call, in order.
    void SetCallListener(CallListener listener);
    // Blocks until every task posted so far has run.
    void WaitIdle();
    // Every static call made so far.
    std::vector<BridgeCall> GetCalls() const;
    void ClearCalls();

private:
    void RunInterfaceThread();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::pair<std::function<void()>, std::pair<long long, double>>> mTasks;
    bool mBusy = false;
    bool mStopping = false;
    CallListener mListener;
    std::vector<BridgeCall> mCalls;
    // Frame and time of the task that is running, stamped on the calls it makes.
    long long mRunningFrame = 0;
    double mRunningTime = 0.0;
    std::thread mThread;
};

}  // namespace Quorvane::Engine
