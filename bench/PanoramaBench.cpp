// The panorama pipeline on the 4096 x 2048 sample against bare TurboJPEG on the same file:
//  - showing a picture: file path to the first drawn frame with the new sky, against a decode;
//  - rewriting a saved picture as a 4096 x 2048 JPEG, against a decode plus a quality-100 encode;
//  - six 1024 x 1024 faces read back from a decoded picture (OpenCV's remap is in
//    OpenCvFacesBench.cpp when OpenCV is installed);
//  - one 1280 x 720 sky frame.
// Run from the source tree (the sample path is relative to it) with EGL_PLATFORM=surfaceless.

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "module/panorama/PanoramaManager.h"
#include "module/panorama/PanoramaSephere.h"

using namespace Quorvane;
using namespace Quorvane::Engine;
using Module::Panorama::PanoramaManager;
using Module::Panorama::PanoramaSephere;

namespace {

const std::string kSample = std::string(QUORVANE_SOURCE_DIR) + "/samples/panoramas/interior-4096x2048.jpg";

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A player with a main camera and the panorama sphere wired as the scene would.
struct Stage
{
    Player player;
    SceneRenderer renderer;
    PanoramaSephere* sphere = nullptr;

    Stage()
    {
        Application::SetAssetsPath(std::string(QUORVANE_SOURCE_DIR) + "/assets");
        Screen::SetSize(1280, 720);
        player.SetRenderer(&renderer);
        player.GetScene().CreateObject("Main Camera")->AddComponent<Camera>()->SetMain(true);
        sphere = player.GetScene().CreateObject("Sphere")->AddComponent<PanoramaSephere>();
        sphere->SetMaterialTarget(std::make_shared<Material>(Shader::Find("PanoramaSky")));
        sphere->SetShaderEquirectangular(Shader::Find("EquirectangularOutput"));
        sphere->SetEyeSkyboxes(player.GetScene().CreateObject("L")->AddComponent<CameraSkybox>(),
                               player.GetScene().CreateObject("R")->AddComponent<CameraSkybox>());
    }
};

void ShowPicture(benchmark::State& state)
{
    if (GraphicsDevice::Get() == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    Stage stage;
    for (auto _ : state)
    {
        bool done = false;
        stage.sphere->OutputPanorama(kSample, nullptr, [&] { done = true; });
        // The picture is decoded and assigned when the call returns; the next frame draws it.
        stage.player.Step();
        GraphicsDevice::Finish();
        state.PauseTiming();
        stage.player.RunUntil([&] { return done; }, 100);
        state.ResumeTiming();
    }
}
BENCHMARK(ShowPicture)->Unit(benchmark::kMillisecond);

void TurboJpegDecode(benchmark::State& state)
{
    tjhandle handle = tjInitDecompress();
    for (auto _ : state)
    {
        std::vector<unsigned char> bytes = ReadFile(kSample);
        int width = 0;
        int height = 0;
        int subsampling = 0;
        int colorspace = 0;
        tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        tjDecompress2(handle, bytes.data(), bytes.size(), pixels.data(), width, width * 4, height, TJPF_RGBA,
                      0);
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
}
BENCHMARK(TurboJpegDecode)->Unit(benchmark::kMillisecond);

void OutputFileWithShader(benchmark::State& state)
{
    if (GraphicsDevice::Get() == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    Stage stage;
    std::string copy = (std::filesystem::temp_directory_path() / "quorvane-bench-output.jpg").string();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::copy_file(kSample, copy, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        bool done = false;
        stage.sphere->OutputFileWithShader(copy, [&](const std::string&) { done = true; });
        stage.player.RunUntil([&] { return done; }, 100);
    }
    std::filesystem::remove(copy);
}
BENCHMARK(OutputFileWithShader)->Unit(benchmark::kMillisecond);

void TurboJpegDecodeEncode100(benchmark::State& state)
{
    tjhandle decoder = tjInitDecompress();
    tjhandle encoder = tjInitCompress();
    std::string copy = (std::filesystem::temp_directory_path() / "quorvane-bench-peer.jpg").string();
    for (auto _ : state)
    {
        std::vector<unsigned char> bytes = ReadFile(kSample);
        int width = 0;
        int height = 0;
        int subsampling = 0;
        int colorspace = 0;
        tjDecompressHeader3(decoder, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        tjDecompress2(decoder, bytes.data(), bytes.size(), pixels.data(), width, width * 4, height, TJPF_RGBA,
                      0);
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        tjCompress2(encoder, pixels.data(), width, width * 4, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444,
                    100, 0);
        std::ofstream(copy, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
        tjFree(jpeg);
    }
    std::filesystem::remove(copy);
    tjDestroy(decoder);
    tjDestroy(encoder);
}
BENCHMARK(TurboJpegDecodeEncode100)->Unit(benchmark::kMillisecond);

std::shared_ptr<Texture2D> DecodedSample()
{
    std::vector<unsigned char> bytes = ReadFile(kSample);
    auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, true);
    texture->LoadImage(bytes);
    return texture;
}

void SetTextureTwoByOneIntoSix(benchmark::State& state)
{
    if (GraphicsDevice::Get() == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    Stage stage;
    PanoramaManager* manager = PanoramaManager::Instance();
    std::shared_ptr<Shader> faceShader = Shader::Find("FaceExtraction");
    for (auto _ : state)
    {
        state.PauseTiming();
        std::shared_ptr<Texture2D> input = DecodedSample();
        GraphicsDevice::Finish();
        state.ResumeTiming();
        std::vector<PanoramaManager::TexturePtr> faces;
        manager->StartTask(manager->SetTextureTwoByOneIntoSix(
            std::move(input), faceShader,
            [&](std::vector<PanoramaManager::TexturePtr> list) { faces = std::move(list); }));
        stage.player.RunUntil([&] { return !faces.empty(); }, 10);
        benchmark::DoNotOptimize(faces.data());
    }
}
BENCHMARK(SetTextureTwoByOneIntoSix)->Unit(benchmark::kMillisecond);

void SkyFrame1280x720(benchmark::State& state)
{
    if (GraphicsDevice::Get() == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    Stage stage;
    bool done = false;
    stage.sphere->OutputPanorama(kSample, nullptr, [&] { done = true; });
    stage.player.RunUntil([&] { return done; }, 100);
    Camera* camera = Camera::GetMain();
    float yaw = 0.0f;
    for (auto _ : state)
    {
        yaw += 1.0f;
        camera->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        stage.renderer.RenderFrame();
        GraphicsDevice::Finish();
    }
}
BENCHMARK(SkyFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
