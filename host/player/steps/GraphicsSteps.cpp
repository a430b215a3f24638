// {"screenshot": "FILE.png"} writes the main camera's current view (screen size) with the screen-space
// interface over it as a PNG file, with "eye": "left" or "right" what that eye of the headset view
// sees (its own camera when the rig has one, else the main camera's pose with the eye's sky);
// {"show": "PATH"} shows a picture or cube-face folder on the panorama sphere. Either turns on
// drawing for the frames that follow. Until the module's scene carries the camera rig, "show"
// puts in what it needs: a main camera, the panorama sky material and two eye skyboxes.

#include <fstream>

#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/InterfaceRenderer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/xr/XRSettings.h"
#include "host/player/StepRegistry.h"
#include "module/panorama/PanoramaSephere.h"

namespace Quorvane::Host {

namespace {

using namespace Engine;

// Starts drawing every frame; false (and an error line) without a graphics device.
bool StartDrawing(StepContext& context)
{
    static SceneRenderer renderer;
    if (GraphicsDevice::Get() == nullptr)
    {
        Log::Error("[Player] No graphics device: nothing can be drawn");
        return false;
    }
    // A window draws every frame already.
    if (context.player.GetRenderer() == nullptr)
    {
        context.player.SetRenderer(&renderer);
    }
    return true;
}

void EnsurePanoramaView(Scene& scene)
{
    if (Camera::GetMain() == nullptr)
    {
        SceneObject* holder = scene.CreateObject("Main Camera");
        holder->SetPersistent(true);
        holder->AddComponent<Camera>()->SetMain(true);
    }
    auto* sphere = Module::Panorama::PanoramaSephere::Instance();
    if (sphere->GetMaterialTarget() == nullptr)
    {
        sphere->SetMaterialTarget(std::make_shared<Material>(Shader::Find("PanoramaSky"), "PanoramaSky"));
        sphere->SetShaderEquirectangular(Shader::Find("EquirectangularOutput"));
        sphere->SetShaderCubeMap(Shader::Find("SixSidedSkybox"));
    }
    if (sphere->GetEyeSkyboxL() == nullptr || sphere->GetEyeSkyboxR() == nullptr)
    {
        // The headset rig's eye cameras when the scene has them, else two bare skyboxes.
        auto eyeSkybox = [&scene](const char* name) {
            SceneObject* eye =
                scene.FindIncludingInactive(std::string("CardboardRoot/CameraRigCurved/Head/") + name);
            CameraSkybox* skybox = eye != nullptr ? eye->GetComponent<CameraSkybox>() : nullptr;
            if (skybox == nullptr)
            {
                eye = scene.CreateObject(std::string(name) + "Skybox");
                eye->SetPersistent(true);
                skybox = eye->AddComponent<CameraSkybox>();
            }
            return skybox;
        };
        sphere->SetEyeSkyboxes(eyeSkybox("EyeLeft"), eyeSkybox("EyeRight"));
    }
}

// Draws what one eye sees into the target: through the eye's own camera, or from the main camera
// with the eye's sky put in for the one picture. False (and an error line) without an eye view.
bool RenderEye(Camera& main, const std::string& eye, RenderTexture& target)
{
    auto* sphere = Module::Panorama::PanoramaSephere::Instance();
    CameraSkybox* skybox = eye == "left" ? sphere->GetEyeSkyboxL() : sphere->GetEyeSkyboxR();
    if (skybox == nullptr)
    {
        Log::Error("[Player.Screenshot] No " + eye + " eye view: show a panorama first");
        return false;
    }
    if (Camera* own = skybox->GetSceneObject().GetComponent<Camera>())
    {
        own->Render(&target);
        return true;
    }
    // Without a material of its own (the usual case) the main camera goes on drawing the environment.
    SceneObject& holder = main.GetSceneObject();
    CameraSkybox* sky = holder.GetComponent<CameraSkybox>();
    if (sky == nullptr)
    {
        sky = holder.AddComponent<CameraSkybox>();
    }
    std::shared_ptr<Material> previous = sky->GetMaterial();
    sky->SetMaterial(skybox->GetMaterial());
    main.Render(&target);
    sky->SetMaterial(previous);
    return true;
}

void TakeScreenshot(const std::string& path, const std::string& eye)
{
    Camera* camera = Camera::GetMain();
    if (camera == nullptr)
    {
        Log::Error("[Player.Screenshot] No camera to take the picture with");
        return;
    }
    int width = Screen::GetWidth();
    int height = Screen::GetHeight();
    RenderTexture target(width, height, 24, "Screenshot");
    if (eye.empty())
    {
        // The picture shows what the frame shows: both eyes side by side while the headset renders.
        std::vector<Camera*> eyes;
        if (XRSettings::IsRendering() && Player::HasCurrent())
        {
            for (Camera* stereoEye : Player::Current().GetScene().FindComponents<Camera>())
            {
                if (stereoEye->IsActiveAndEnabled() && stereoEye->GetStereoEye() != Camera::StereoEye::None)
                {
                    eyes.push_back(stereoEye);
                }
            }
        }
        if (eyes.empty())
        {
            camera->Render(&target);
        }
        for (Camera* stereoEye : eyes)
        {
            stereoEye->Render(&target, true);
        }
        if (InterfaceRenderer* ui = InterfaceRenderer::Get(); ui != nullptr && Player::HasCurrent())
        {
            ui->DrawScreenOver(target, Player::Current().GetScene());
        }
    }
    else if (!RenderEye(*camera, eye, target))
    {
        return;
    }
    RenderTexture* previous = RenderTexture::GetActive();
    RenderTexture::SetActive(&target);
    Texture2D pixels(width, height, TextureFormat::RGB24, false);
    pixels.ReadPixels(Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    RenderTexture::SetActive(previous);
    std::vector<std::uint8_t> png = pixels.EncodeToPNG();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !file)
    {
        Log::Error("[Player.Screenshot] Can not write " + path);
        return;
    }
    Log::Info("[Player.Screenshot] Wrote " + path);
}

std::string CheckText(const nlohmann::json& step, const char* key)
{
    const nlohmann::json& value = step[key];
    if (!value.is_string() || value.get<std::string>().empty())
    {
        return std::string("\"") + key + "\" must be a path (a non-empty string)";
    }
    return {};
}

std::string CheckScreenshot(const nlohmann::json& step)
{
    std::string problem = CheckText(step, "screenshot");
    if (problem.empty() && step.contains("eye"))
    {
        const nlohmann::json& eye = step["eye"];
        if (!eye.is_string() || (eye != "left" && eye != "right"))
        {
            problem = "\"eye\" must be \"left\" or \"right\"";
        }
    }
    return problem;
}

}  // namespace

void RegisterGraphicsSteps(StepRegistry& registry)
{
    registry.Register("screenshot",
                      {[](const nlohmann::json& step, const StepContext&) { return CheckScreenshot(step); },
                       [](const nlohmann::json& step, StepContext& context) {
                           std::string eye = step.value("eye", "");
                           // A window shows what a person sees: its own framebuffer, eyes and all.
                           if (context.windowScreenshot && eye.empty())
                           {
                               context.windowScreenshot(step["screenshot"].get<std::string>());
                           }
                           else if (StartDrawing(context))
                           {
                               TakeScreenshot(step["screenshot"].get<std::string>(), eye);
                           }
                       }});
    registry.Register("show",
                      {[](const nlohmann::json& step, const StepContext&) { return CheckText(step, "show"); },
                       [](const nlohmann::json& step, StepContext& context) {
                           if (StartDrawing(context))
                           {
                               EnsurePanoramaView(context.player.GetScene());
                               Module::Panorama::PanoramaSephere::Instance()->OutputPanorama(
                                   step["show"].get<std::string>());
                           }
                       }});
}

}  // namespace Quorvane::Host
