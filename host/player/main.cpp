// The desktop player: the host simulator. It builds the module's scene, plays a script of host
// calls and input, and prints every log line and every call reaching the host as JSON lines.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/android/DesktopJavaBridge.h"
#include "engine/android/JavaBridge.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/net/NetworkSession.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/text/LocaleLanguage.h"
#include "host/player/OutputWriter.h"
#include "host/player/PlayerOptions.h"
#include "host/player/ScriptRunner.h"
#include "host/player/StepRegistry.h"
#include "module/scene/ModuleScene.h"

using namespace Quorvane;

namespace {

constexpr int kUsageError = 2;

std::FILE* OpenOutput(const std::string& path)
{
    return path.empty() ? stdout : std::fopen(path.c_str(), "w");
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = Host::PlayerOptions::Parse(arguments, error);
    if (!options)
    {
        std::cerr << "quorvane-player: " << error << "\n\n" << Host::PlayerOptions::Usage();
        return kUsageError;
    }
    if (options->help)
    {
        std::cout << Host::PlayerOptions::Usage();
        return 0;
    }

    std::ifstream scriptFile;
    std::istream* script = &std::cin;
    if (options->script != "-")
    {
        scriptFile.open(options->script);
        if (!scriptFile)
        {
            std::cerr << "quorvane-player: cannot read the script " << options->script << "\n";
            return kUsageError;
        }
        script = &scriptFile;
    }
    std::FILE* outFile = OpenOutput(options->out);
    if (outFile == nullptr)
    {
        std::cerr << "quorvane-player: cannot write " << options->out << "\n";
        return kUsageError;
    }

    Engine::Application::SetEditor(options->editor);
    if (!options->dataFolder.empty())
    {
        Engine::Application::SetPersistentDataPath(options->dataFolder);
    }
    Engine::Application::SetSystemLanguage(
        options->language.empty() ? Engine::LocaleLanguage::FromEnvironment() : options->language);

    Host::OutputWriter output(outFile);
    Engine::Log::SetStderrEnabled(false);
    int sink = Engine::Log::AddSink([&output](Engine::LogLevel level, const std::string& text) {
        output.WriteLog(level, text, Engine::Time::FrameCount(), Engine::Time::Now());
    });

    int status = 0;
    {
        Engine::DesktopJavaBridge bridge;
        bridge.SetCallListener([&output](const Engine::BridgeCall& call) { output.WriteBridgeCall(call); });
        {
            Engine::Player player(std::make_unique<Engine::FixedClock>(1.0 / options->fps));
            // The player's runtime holds the screen and the current bridge; it forgets both when
            // it goes.
            Engine::Screen::SetSize(options->width, options->height);
            Engine::JavaBridge::SetCurrent(&bridge);
            // The fixed clock runs frames as fast as it can; while transfers are in flight each
            // frame gives the network a few real milliseconds, so a server on this machine answers
            // within the frames a real device would need rather than after a 15 s wait ran out.
            Engine::NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(5));
            Module::ModuleScene::Build(player.GetScene());
            if (Engine::GraphicsDevice::Get() != nullptr)
            {
                Module::ModuleScene::AttachGraphics(player.GetScene());
            }

            Host::StepRegistry registry = Host::StepRegistry::Builtin();
            Host::StepContext context{player, output, bridge, Module::ModuleScene::mHostObjectName};
            Host::ScriptRunner runner(registry);
            if (!runner.Load(*script, context, error))
            {
                std::cerr << "quorvane-player: " << error << "\n";
                status = kUsageError;
            }
            else
            {
                runner.Run(context);
                player.Step();
            }
            bridge.WaitIdle();
        }
        bridge.WaitIdle();
    }
    Engine::Log::RemoveSink(sink);
    return status;
}
