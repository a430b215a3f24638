// A preview request on the sample tour with its three pictures at 4096 x 2048 (each panorama's
// thumbnail is its own picture, as in the sample): from the host's OnPhotoPick to the end of the
// first frame that draws the living room, the frames not paced. The "frames" counter is how many
// frames the road took. Each iteration starts as a user would find the module: back on the host's
// screen, no image cached. The peer reads the same picture, decodes it with bare TurboJPEG into a
// buffer kept between iterations and draws it once as a new texture. Run with
// EGL_PLATFORM=surfaceless.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSamples.h"
#include "engine/android/DesktopJavaBridge.h"
#include "engine/android/JavaBridge.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/StoredSettings.h"
#include "engine/runtime/Time.h"
#include "module/resources/ResourcesManager.h"
#include "module/scene/ModuleScene.h"

using namespace Quorvane;
using namespace Quorvane::Engine;
namespace fs = std::filesystem;

namespace {

const std::string kTour = std::string(QUORVANE_SOURCE_DIR) + "/samples/tour";
const char* const kPictures[] = {"TourLiving", "TourCourt", "TourGarden"};

// The sample device folder with every picture of the building replaced by the 4096 sample.
fs::path MakeDataFolder()
{
    const fs::path data = fs::temp_directory_path() / ("quorvane-bench-tour-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::copy(kTour + "/device", data, fs::copy_options::recursive);
    for (const char* picture : kPictures)
    {
        fs::copy_file(Bench::SamplePath(4096),
                      data / "Quorvane/.FolderList/TourMaple01/HighQuality" / (std::string(picture) + ".jpg"),
                      fs::copy_options::overwrite_existing);
    }
    return data;
}

// Counts one log line, to wait for the steps of the road that have no other sign.
class LineWatch
{
public:
    explicit LineWatch(std::string line)
        : mLine(std::move(line)), mSink(Log::AddSink([this](LogLevel, const std::string& text) {
              if (text == mLine)
              {
                  ++mCount;
              }
          }))
    {
    }
    ~LineWatch() { Log::RemoveSink(mSink); }
    int Count() const { return mCount; }

private:
    std::string mLine;
    int mCount = 0;
    int mSink;
};

struct Tour
{
    fs::path data = MakeDataFolder();
    std::string shownPath = (data / "Quorvane/.FolderList/TourMaple01/HighQuality/TourLiving.jpg").string();
    std::string request;
    DesktopJavaBridge bridge;
    Player player{std::make_unique<FixedClock>(1.0 / 60.0)};
    SceneRenderer renderer;

    Tour()
    {
        Application::SetAssetsPath(std::string(QUORVANE_SOURCE_DIR) + "/assets");
        Application::SetPersistentDataPath(data.string());
        StoredSettings::Reload();
        JavaBridge::SetCurrent(&bridge);
        player.SetRenderer(&renderer);
        Screen::SetSize(1280, 720);
        Module::ModuleScene::Build(player.GetScene());
        Module::ModuleScene::AttachGraphics(player.GetScene());
        request = Quorvane::Bench::ReplaceAll(
            Quorvane::Bench::ReplaceAll(Quorvane::Bench::ReadText(kTour + "/preview-request.json"),
                                        "{tour}/device", data.string()),
            "{tour}", kTour);
        player.RunFrames(5);
    }
    ~Tour()
    {
        bridge.WaitIdle();
        JavaBridge::SetCurrent(nullptr);
        fs::remove_all(data);
    }

    // The id of the picture the sky shows when it is the living room, else 0.
    std::uint64_t ShownPicture() const
    {
        std::shared_ptr<Material> sky = Environment::GetSkybox();
        std::shared_ptr<Texture> picture = sky != nullptr ? sky->GetMainTexture() : nullptr;
        return picture != nullptr && !picture->IsDestroyed() && picture->GetName() == shownPath
                   ? picture->GetId()
                   : 0;
    }

    // Back on the host's screen with nothing cached, as before the first preview of the day.
    void Leave()
    {
        LineWatch left("[MainController.OnLeavePreview]");
        player.RunSeconds(1.1);
        player.SendHostMessage(Module::ModuleScene::mHostObjectName, "OnBackToNative", "");
        player.RunUntil([&] { return left.Count() > 0; }, 120);
        player.RunFrames(5);
        Module::ResourcesManagement::ResourcesManager* resources =
            Module::ResourcesManagement::ResourcesManager::Instance();
        resources->ReleaseAll();
        player.RunUntil([&] { return resources->GetCachedCount() == 0 && resources->GetHandlerCount() == 0; },
                        60);
        bridge.WaitIdle();
        bridge.ClearCalls();
        // The leaving frames' drawing must not land in the next road's time.
        GraphicsDevice::Finish();
    }
};

void PreviewRequestToPicture(benchmark::State& state)
{
    if (GraphicsDevice::Get() == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    Tour tour;
    std::uint64_t last = 0;
    long long frames = 0;
    for (auto _ : state)
    {
        tour.player.SendHostMessage(Module::ModuleScene::mHostObjectName, "OnPhotoPick", tour.request);
        long long start = Time::FrameCount();
        // The frame that assigns the picture also draws it.
        while (tour.ShownPicture() == 0 || tour.ShownPicture() == last)
        {
            tour.player.Step();
            if (Time::FrameCount() - start > 600)
            {
                state.SkipWithError("the picture was not shown");
                return;
            }
        }
        GraphicsDevice::Finish();
        frames = Time::FrameCount() - start;
        last = tour.ShownPicture();
        state.PauseTiming();
        tour.Leave();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(PreviewRequestToPicture)->Unit(benchmark::kMillisecond);

// The peer: the shown picture read, decoded and drawn once as a new texture.
void TurboJpegDecodeDrawOnce(benchmark::State& state)
{
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    Application::SetAssetsPath(std::string(QUORVANE_SOURCE_DIR) + "/assets");
    const std::string sample = Bench::SamplePath(4096);
    tjhandle decoder = tjInitDecompress();
    std::vector<unsigned char> pixels;
    Material material(Shader::Find("Copy"));
    for (auto _ : state)
    {
        std::vector<unsigned char> bytes = Bench::ReadFile(sample);
        int width = 0;
        int height = 0;
        Bench::DecodeRgba(decoder, bytes, pixels, width, height);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // The copy pass binds the screen and its program; the texture is then drawn through it.
        FullScreenPass::Draw(nullptr, nullptr, &material);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(device->GetFullScreenVertexArray());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        GraphicsDevice::Finish();
        glDeleteTextures(1, &texture);
    }
    tjDestroy(decoder);
}
BENCHMARK(TurboJpegDecodeDrawOnce)->Unit(benchmark::kMillisecond);

}  // namespace
