// The panorama pipeline on the 2:1 sample (1024 to 8192 wide) against bare TurboJPEG on the same
// file, both with their memory warm (a picture of the same size was handled just before):
//  - showing a picture: file path to the first drawn frame with the new sky, against a decode
//    into a buffer kept from the last iteration;
//  - rewriting a saved picture as a 4096 x 2048 JPEG, against a decode plus a quality-100 encode
//    into kept buffers;
//  - six 1024 x 1024 faces read back from a decoded picture, against the engine's floor: six
//    draws into kept targets and six read-backs into kept memory (OpenCV's remap is in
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

#include "bench/BenchSamples.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/FullScreenPass.h"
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

using Bench::DecodeRgba;
using Bench::ReadFile;
using Bench::SamplePath;

const std::string kSample = SamplePath(4096);

void Widths(benchmark::internal::Benchmark* benchmark)
{
    for (int width : {1024, 2048, 4096, 8192})
    {
        benchmark->Arg(width);
    }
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
    const std::string sample = SamplePath(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        bool done = false;
        stage.sphere->OutputPanorama(sample, nullptr, [&] { done = true; });
        // The picture is decoded and assigned when the call returns; the next frame draws it.
        stage.player.Step();
        GraphicsDevice::Finish();
        state.PauseTiming();
        stage.player.RunUntil([&] { return done; }, 100);
        state.ResumeTiming();
    }
}
BENCHMARK(ShowPicture)->Apply(Widths)->Unit(benchmark::kMillisecond);

void TurboJpegDecodeWarm(benchmark::State& state)
{
    tjhandle handle = tjInitDecompress();
    const std::string sample = SamplePath(static_cast<int>(state.range(0)));
    std::vector<unsigned char> pixels;
    for (auto _ : state)
    {
        std::vector<unsigned char> bytes = ReadFile(sample);
        int width = 0;
        int height = 0;
        DecodeRgba(handle, bytes, pixels, width, height);
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
}
BENCHMARK(TurboJpegDecodeWarm)->Apply(Widths)->Unit(benchmark::kMillisecond);

void OutputFileWithShader(benchmark::State& state)
{
    if (GraphicsDevice::Get() == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    Stage stage;
    const std::string sample = SamplePath(static_cast<int>(state.range(0)));
    std::string copy = (std::filesystem::temp_directory_path() / "quorvane-bench-output.jpg").string();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::copy_file(sample, copy, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        bool done = false;
        stage.sphere->OutputFileWithShader(copy, [&](const std::string&) { done = true; });
        stage.player.RunUntil([&] { return done; }, 100);
    }
    std::filesystem::remove(copy);
}
BENCHMARK(OutputFileWithShader)->Apply(Widths)->Unit(benchmark::kMillisecond);

void TurboJpegDecodeEncode100(benchmark::State& state)
{
    tjhandle decoder = tjInitDecompress();
    tjhandle encoder = tjInitCompress();
    const std::string sample = SamplePath(static_cast<int>(state.range(0)));
    std::string copy = (std::filesystem::temp_directory_path() / "quorvane-bench-peer.jpg").string();
    std::vector<unsigned char> pixels;
    unsigned char* jpeg = tjAlloc(static_cast<int>(tjBufSize(4096, 2048, TJSAMP_444)));
    for (auto _ : state)
    {
        std::vector<unsigned char> bytes = ReadFile(sample);
        int width = 0;
        int height = 0;
        DecodeRgba(decoder, bytes, pixels, width, height);
        // The peer encodes the picture as it is: at 4096 x 2048 that is the output.
        unsigned long size = tjBufSize(4096, 2048, TJSAMP_444);
        tjCompress2(encoder, pixels.data(), width, width * 4, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444,
                    100, TJFLAG_NOREALLOC);
        std::ofstream(copy, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    }
    tjFree(jpeg);
    std::filesystem::remove(copy);
    tjDestroy(decoder);
    tjDestroy(encoder);
}
BENCHMARK(TurboJpegDecodeEncode100)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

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

// The floor for the faces on this device: six draws of the face pass into targets made once and
// six read-backs into memory kept between iterations, with no module code around them.
void EngineSixFacesFloor(benchmark::State& state)
{
    if (GraphicsDevice::Get() == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    std::shared_ptr<Texture2D> input = DecodedSample();
    input->SetWrapMode(TextureWrapMode::Clamp);
    input->SetFilterMode(FilterMode::Trilinear);
    input->Apply(true);
    std::vector<std::shared_ptr<RenderTexture>> targets;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::vector<std::uint8_t>> pixels(6, std::vector<std::uint8_t>(1024 * 1024 * 4));
    for (const PanoramaManager::SkyboxInfo& info : PanoramaManager::mSkyBoxInfoList)
    {
        targets.push_back(std::make_shared<RenderTexture>(1024, 1024));
        auto material = std::make_unique<Material>(Shader::Find("FaceExtraction"));
        material->SetFloat("_U_Angle", static_cast<float>(info.UAngle));
        material->SetFloat("_U_Angle_Range", static_cast<float>(info.UAngleRange));
        material->SetFloat("_V_Angle", static_cast<float>(info.VAngle));
        material->SetFloat("_V_Angle_Range", static_cast<float>(info.VAngleRange));
        materials.push_back(std::move(material));
    }
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < 6; ++i)
        {
            FullScreenPass::Draw(input.get(), targets[i].get(), materials[i].get());
        }
        for (std::size_t i = 0; i < 6; ++i)
        {
            targets[i]->ReadInto(pixels[i].data());
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    RenderTexture::SetActive(nullptr);
}
BENCHMARK(EngineSixFacesFloor)->Unit(benchmark::kMillisecond);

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
