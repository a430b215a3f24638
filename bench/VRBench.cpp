// One stereo frame of the headset view at 1280 x 720: both eyes, each with its sky, the sample
// tour's headset badges and (argument 1) the curved menu open on its panorama page, the head
// turning a degree a frame. Run from any folder with EGL_PLATFORM=surfaceless.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Button.h"
#include "engine/xr/XRSettings.h"
#include "module/core/MainController.h"
#include "module/core/commands/NotifyInGlassOnClickBuildingCellCommand.h"
#include "module/scene/ModuleScene.h"
#include "module/vr/VRCurveUIController.h"

using namespace Quorvane;
using namespace Quorvane::Engine;

namespace {

const std::string kTour = std::string(QUORVANE_SOURCE_DIR) + "/samples/tour";

std::string PreviewRequest()
{
    std::ifstream file(kTour + "/preview-request.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string request = text.str();
    for (std::size_t at; (at = request.find("{tour}")) != std::string::npos;)
    {
        request.replace(at, 6, kTour);
    }
    return request;
}

void StereoFrame1280x720(benchmark::State& state)
{
    if (GraphicsDevice::Get() == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvane-vr-bench";
    std::filesystem::remove_all(data);
    std::filesystem::copy(kTour + "/device", data, std::filesystem::copy_options::recursive);
    Application::SetAssetsPath(std::string(QUORVANE_SOURCE_DIR) + "/assets");
    Application::SetPersistentDataPath(data.string());
    {
        // The player starts with no headset loaded; the screen is its own, so it is set here.
        Player player;
        Screen::SetSize(1280, 720);
        Screen::SetDeviceOrientation(ScreenOrientation::LandscapeLeft);
        SceneRenderer renderer;
        player.SetRenderer(&renderer);
        Module::ModuleScene::Build(player.GetScene());
        Module::ModuleScene::AttachGraphics(player.GetScene());
        player.RunFrames(2);
        player.SendHostMessage(Module::ModuleScene::mHostObjectName, "OnPhotoPick", PreviewRequest());
        player.RunSeconds(2.0);
        player.GetScene()
            .Find(Module::ModuleScene::PathButtonEnterVR)
            ->GetComponent<Button>()
            ->GetOnClick()
            .Invoke();
        player.RunSeconds(2.0);
        if (state.range(0) != 0)
        {
            auto* menu = Module::VR::VRCurveUIController::Instance();
            menu->OnClickInglassMenu();
            player.RunFrames(3);
            menu->OnReceiveClickBuildingCommand(
                NotifyInGlassOnClickBuildingCellCommand("TourMaple01", "Maple Court"));
            player.RunSeconds(1.0);
        }
        if (!XRSettings::IsRendering())
        {
            state.SkipWithError("the headset view did not start");
            return;
        }
        float yaw = 0.0f;
        for (auto _ : state)
        {
            yaw = yaw > 30.0f ? -30.0f : yaw + 1.0f;
            XRSettings::SetHeadPose({0.0f, yaw, 0.0f});
            player.Step();
            GraphicsDevice::Finish();
        }
    }
    std::filesystem::remove_all(data);
}
// Argument: 0 with the menu closed (skies and badges), 1 with it open on the panorama page.
BENCHMARK(StereoFrame1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
