#pragma once
// The shared test fixture: a headless player with a fixed clock (1/60 s), captured log lines and
// a desktop Java bridge that records the calls reaching the host.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/android/DesktopJavaBridge.h"
#include "engine/runtime/Player.h"
#include "tests/support/LogCapture.h"

namespace Quorvane::Testing {

class PlayerFixture : public ::testing::Test
{
protected:
    PlayerFixture();
    ~PlayerFixture() override;

    Engine::Player& GetPlayer() { return *mPlayer; }
    Engine::Scene& GetScene() { return mPlayer->GetScene(); }
    LogCapture& Logs() { return mLogs; }
    Engine::DesktopJavaBridge& Bridge() { return *mBridge; }

    void RunFrames(int frames) { mPlayer->RunFrames(frames); }
    void RunSeconds(double seconds) { mPlayer->RunSeconds(seconds); }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600)
    {
        return mPlayer->RunUntil(condition, maxFrames);
    }

private:
    LogCapture mLogs;
    std::unique_ptr<Engine::DesktopJavaBridge> mBridge;
    std::unique_ptr<Engine::Player> mPlayer;
};

}  // namespace Quorvane::Testing
