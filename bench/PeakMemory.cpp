/*
 * Shows one sample picture in one of two ways, then prints the peak resident memory of the whole
 * process. Both ways start from the same file: one goes through the module's panorama sphere and a
 * player, the other through TurboJPEG and a single OpenGL texture. The peak is a high-water mark
 * that does not fall when memory is freed, so a process measures one way only and the two are
 * compared across separate runs.
 */
#include "bench/PeakMemory.h"

#include <GLES3/gl3.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSamples.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "module/panorama/PanoramaSephere.h"

namespace Quorvane::Bench {

namespace {

using namespace Quorvane::Engine;

// Linux reports the mark as a line such as "VmHWM:   123456 kB". The six characters of the label
// are cut off, and stol skips the blanks and stops before the unit. Returns -1 when no such line
// is found.
long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmHWM:", 0) == 0)
        {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void ShowThroughModule(const std::string& path)
{
    Player player;
    SceneRenderer renderer;
    Application::SetAssetsPath(std::string(QUORVANE_SOURCE_DIR) + "/assets");
    Screen::SetSize(1280, 720);
    player.SetRenderer(&renderer);
    player.GetScene().CreateObject("Main Camera")->AddComponent<Camera>()->SetMain(true);
    auto* sphere =
        player.GetScene().CreateObject("Sphere")->AddComponent<Module::Panorama::PanoramaSephere>();
    sphere->SetMaterialTarget(std::make_shared<Material>(Shader::Find("PanoramaSky")));
    bool done = false;
    sphere->OutputPanorama(path, nullptr, [&] { done = true; });
    player.RunUntil([&] { return done; }, 100);
    // One more frame after the callback, and Finish waits for the GPU, so that the drawing is done
    // before the peak is read.
    player.Step();
    GraphicsDevice::Finish();
}

// The baseline: decode, upload, one draw, with no player or scene. The device is fetched first
// because the OpenGL calls need its context.
void ShowBare(const std::string& path)
{
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr)
    {
        return;
    }
    std::vector<unsigned char> bytes = ReadFile(path);
    tjhandle decoder = tjInitDecompress();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    tjDecompressHeader3(decoder, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace);
    GLuint texture = 0;
    {
        // The block frees the decoded pixels before the draw; glTexImage2D has already copied them
        // by the time it returns.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        tjDecompress2(decoder, bytes.data(), bytes.size(), pixels.data(), width, width * 4, height, TJPF_RGBA,
                      0);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The default minifying filter expects mipmaps, and only level 0 is uploaded; without this
        // the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    tjDestroy(decoder);
    bytes = {};
    // The copy pass binds the screen and its program (drawing its fallback black); the texture
    // is then drawn through it as it is.
    Material material(Shader::Find("Copy"));
    FullScreenPass::Draw(nullptr, nullptr, &material);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(device->GetFullScreenVertexArray());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    GraphicsDevice::Finish();
}

}  // namespace

// `mode` is the text after the equals sign: "ours:8192" splits into "ours" and 8192, and "bare"
// alone takes 4096. A width that is not a number makes stoi throw. Returns 0 after printing the
// figure, 2 for an unknown kind.
int RunPeakMemory(const char* mode)
{
    std::string text(mode);
    std::string kind = text.substr(0, text.find(':'));
    int width = text.find(':') == std::string::npos ? 4096 : std::stoi(text.substr(text.find(':') + 1));
    std::string path = SamplePath(width);
    // ShowBare sets no assets path of its own before it looks up its shader, so it is set here for
    // both.
    Application::SetAssetsPath(std::string(QUORVANE_SOURCE_DIR) + "/assets");
    if (kind == "ours")
    {
        ShowThroughModule(path);
    }
    else if (kind == "bare")
    {
        ShowBare(path);
    }
    else
    {
        std::fprintf(stderr, "--peak-memory takes ours or bare, optionally :width\n");
        return 2;
    }
    std::printf("peak-memory %s %d %ld KiB\n", kind.c_str(), width, PeakKiB());
    return 0;
}

}  // namespace Quorvane::Bench
