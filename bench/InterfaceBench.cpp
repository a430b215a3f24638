// One 1280 x 720 frame of the preview as a user sees it: the panorama sky, 50 marker badges with
// labels on the sphere around the camera (a world-space canvas) and the module's preview
// interface (its screen-space canvas with the buttons shown). The "draws" counter is the number
// of interface draw calls of the frame; arguments 0 and 2 leave parts out (below). Run with
// EGL_PLATFORM=surfaceless.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/InterfaceRenderer.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "module/panorama/PanoramaSephere.h"
#include "module/scene/ModuleScene.h"

using namespace Quorvane;
using namespace Quorvane::Engine;

namespace {

const std::string kSample = std::string(QUORVANE_SOURCE_DIR) + "/samples/panoramas/interior-4096x2048.jpg";

// Fifty badges spread over the view: icon above, label below, facing the camera.
void AddBadges(Scene& scene)
{
    SceneObject* root = scene.CreateObject("Badges");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetMode(CanvasMode::WorldSpace);
    canvas->SetFacingCamera(true);
    const char* icons[] = {"Image/Spot-point", "Image/Spot-tag", "Image/Spot-memo", "Image/Spot-arrow-left"};
    for (int i = 0; i < 50; ++i)
    {
        const float yaw = (static_cast<float>(i % 10) - 4.5f) * 0.14f;
        const float pitch = (static_cast<float>(i / 10) - 2.0f) * 0.14f;
        SceneObject* badge = scene.CreateObject("Door " + std::to_string(i + 1) + " [point]", root);
        badge->AddComponent<RectLayout>()->SetSizeDelta({100.0f, 100.0f});
        badge->GetTransform().SetLocalPosition(
            {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)});
        badge->GetTransform().SetLocalScale(Vector3::One() * 0.0009f);
        badge->AddComponent<Image>()->SetSprite(
            PackagedResources::Load<Sprite>(icons[i % 4], AssetKind::Sprite));
        SceneObject* text = scene.CreateObject("Title", badge);
        auto* layout = text->AddComponent<RectLayout>();
        layout->SetAnchorMin({0.5f, 0.0f});
        layout->SetAnchorMax({0.5f, 0.0f});
        layout->SetPivot({0.5f, 1.0f});
        layout->SetSizeDelta({220.0f, 40.0f});
        auto* label = text->AddComponent<TextLabel>();
        label->SetText("Room " + std::to_string(i + 1));
        label->SetFontSize(28);
        label->SetColor(Color::White());
        label->SetAlignment(TextAlignment::MiddleCenter);
    }
}

void PreviewFrameWithBadges1280x720(benchmark::State& state)
{
    if (GraphicsDevice::Get() == nullptr)
    {
        state.SkipWithError("no graphics device");
        return;
    }
    Application::SetAssetsPath(std::string(QUORVANE_SOURCE_DIR) + "/assets");
    Player player;
    // The screen is the player's runtime's.
    Screen::SetSize(1280, 720);
    SceneRenderer renderer;
    player.SetRenderer(&renderer);
    Module::ModuleScene::Build(player.GetScene());
    Module::ModuleScene::AttachGraphics(player.GetScene());
    player.GetScene().FindIncludingInactive(Module::ModuleScene::PathPreview)->SetActive(true);
    AddBadges(player.GetScene());
    bool shown = false;
    Module::Panorama::PanoramaSephere::Instance()->OutputPanorama(kSample, nullptr, [&] { shown = true; });
    player.RunUntil([&] { return shown; }, 200);
    player.SetRenderer(nullptr);
    // For comparison: 0 draws the sky alone, 2 the sky and the badges without the screen canvas.
    if (state.range(0) != 1)
    {
        player.GetScene().Find("Canvas")->SetActive(false);
    }
    if (state.range(0) == 0)
    {
        player.GetScene().Find("Badges")->SetActive(false);
    }
    Camera* camera = Camera::GetMain();
    Transform& pivot = *camera->GetTransform().GetParent();
    float yaw = 0.0f;
    for (auto _ : state)
    {
        // Small turns keep every badge in view while the sky changes.
        yaw = yaw > 5.0f ? 0.0f : yaw + 0.5f;
        pivot.SetLocalRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        renderer.RenderFrame();
        GraphicsDevice::Finish();
    }
    state.counters["draws"] = static_cast<double>(InterfaceRenderer::Get()->GetDrawCalls());
}
BENCHMARK(PreviewFrameWithBadges1280x720)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
