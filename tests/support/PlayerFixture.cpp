#include "tests/support/PlayerFixture.h"

#include "engine/android/JavaBridge.h"

namespace Quorvane::Testing {

// The player starts clean (its runtime holds time, input, screen, the headset, the vibrator's count,
// tasks, tweens, transfers and the bridge), so nothing is reset here; the bridge is made current
// on it.
PlayerFixture::PlayerFixture()
    : mBridge(std::make_unique<Engine::DesktopJavaBridge>()),
      mPlayer(std::make_unique<Engine::Player>(std::make_unique<Engine::FixedClock>(1.0 / 60.0)))
{
    Engine::JavaBridge::SetCurrent(mBridge.get());
}

PlayerFixture::~PlayerFixture()
{
    mPlayer.reset();
    // Calls already posted still reach the recorder before it goes.
    mBridge->WaitIdle();
    mBridge.reset();
}

}  // namespace Quorvane::Testing
