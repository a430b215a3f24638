// Builds the module's scene with the installed libraries, runs two frames and checks that the
// host heard the module start; exits 0 when it did.

#include <cstdio>

#include "engine/android/DesktopJavaBridge.h"
#include "engine/android/JavaBridge.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Player.h"
#include "module/scene/ModuleScene.h"

using namespace Quorvane;

int main()
{
    Engine::Application::SetAssetsPath(CONSUMER_ASSETS_DIR);
    Engine::Log::SetStderrEnabled(false);
    bool started = false;
    {
        Engine::DesktopJavaBridge bridge;
        {
            // The bridge is the player's runtime's to know: set once the player exists.
            Engine::Player player;
            Engine::JavaBridge::SetCurrent(&bridge);
            Module::ModuleScene::Build(player.GetScene());
            player.RunFrames(2);
            bridge.WaitIdle();
        }
        for (const Engine::BridgeCall& call : bridge.GetCalls())
        {
            started = started || call.methodName == "launchMainFragment";
        }
    }
    std::puts(started ? "consumer: the module started" : "consumer: the host heard nothing");
    return started ? 0 : 1;
}
