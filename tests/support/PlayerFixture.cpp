#include "tests/support/PlayerFixture.h"

#include "engine/android/JavaBridge.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/xr/XRSettings.h"

namespace Quorvane::Testing {

PlayerFixture::PlayerFixture()
    : mBridge(std::make_unique<Engine::DesktopJavaBridge>()),
      mPlayer(std::make_unique<Engine::Player>(std::make_unique<Engine::FixedClock>(1.0 / 60.0)))
{
    Engine::JavaBridge::SetCurrent(mBridge.get());
    Engine::Screen::Reset();
    Engine::Application::SetEditor(false);
    Engine::Input::Reset();
    Engine::XRSettings::Reset();
    Engine::Device::Reset();
}

PlayerFixture::~PlayerFixture()
{
    mPlayer.reset();
    mBridge->WaitIdle();
    Engine::JavaBridge::SetCurrent(nullptr);
    mBridge.reset();
}

}  // namespace Quorvane::Testing
