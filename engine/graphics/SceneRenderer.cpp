/*
 * Draws one frame to the screen: cameras are gathered from the scene, sorted and rendered, and the
 * interface follows. Without a device or a current player it returns early and the frame is not
 * counted. The active target is saved at the start and restored at the end, so code that had
 * selected one finds it still selected.
 */
#include "engine/graphics/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/InterfaceRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/xr/XRSettings.h"

namespace Quorvane::Engine {

void SceneRenderer::RenderFrame()
{
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr || !Player::HasCurrent())
    {
        return;
    }
    device->SetScreenSize(Screen::GetWidth(), Screen::GetHeight());
    RenderTexture* previous = RenderTexture::GetActive();
    RenderTexture::SetActive(nullptr);
    FullScreenPass::Clear(0.0f, 0.0f, 0.0f, 1.0f);
    std::vector<Camera*> cameras;
    bool stereo = XRSettings::IsRendering();
    for (Camera* camera : Player::Current().GetScene().FindComponents<Camera>())
    {
        bool eye = camera->GetStereoEye() != Camera::StereoEye::None;
        // Either the eye cameras draw or the ordinary ones, never both: during XR rendering a
        // camera with no stereo eye is skipped, and otherwise one with an eye is.
        if (camera->IsActiveAndEnabled() && eye == stereo)
        {
            cameras.push_back(camera);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->GetDepth() < b->GetDepth(); });
    InterfaceRenderer& ui = device->GetInterfaceRenderer();
    ui.ResetDrawCalls();
    for (Camera* camera : cameras)
    {
        camera->Render();
    }
    // The screen-space interface lies over every camera's view.
    RenderTexture::SetActive(nullptr);
    int width = 0;
    int height = 0;
    device->BindActiveTarget(width, height);
    ui.DrawScreen(Player::Current().GetScene(), width, height);
    RenderTexture::SetActive(previous);
    ++mFrames;
}

}  // namespace Quorvane::Engine
