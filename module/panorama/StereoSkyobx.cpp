/*
 * Swaps the material of one skybox component around each draw, through a pair of render listeners
 * held while the behaviour is enabled. Each swap looks the eye's material up again, so a newly
 * assigned one is used from the next swap on.
 */
#include "module/panorama/StereoSkyobx.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/SceneObject.h"

using namespace Quorvane::Engine;

void StereoSkyobx::OnEnable()
{
    SceneObject& self = GetSceneObject();
    CameraSkybox* own = self.GetComponent<CameraSkybox>();
    if (own == nullptr)
    {
        own = self.AddComponent<CameraSkybox>();
    }
    skyBox = own;
    // A non-negative id means the listeners are registered, which keeps a repeated enable from
    // adding them twice.
    if (auto* camera = self.GetComponent<Camera>(); camera != nullptr && mListener < 0)
    {
        mListener =
            camera->AddRenderListeners([this](Camera&) { OnPreCull(); }, [this](Camera&) { OnPostRender(); });
    }
}

void StereoSkyobx::OnDisable()
{
    if (auto* camera = GetSceneObject().GetComponent<Camera>(); camera != nullptr && mListener >= 0)
    {
        camera->RemoveRenderListeners(mListener);
    }
    // Without this reset the next enable would skip the registration.
    mListener = -1;
}

// The fallback serves both an empty reference and a skybox that has no material yet.
std::shared_ptr<Material> StereoSkyobx::MaterialOf(const Ref<CameraSkybox>& eye,
                                                   const std::shared_ptr<Material>& fallback)
{
    if (CameraSkybox* skybox = eye.Get())
    {
        if (auto material = skybox->GetMaterial())
        {
            return material;
        }
    }
    return fallback;
}

void StereoSkyobx::OnPreCull()
{
    if (CameraSkybox* own = skyBox.Get())
    {
        own->SetMaterial(MaterialOf(LeftSkyobx, LeftEye));
    }
}

void StereoSkyobx::OnPostRender()
{
    if (CameraSkybox* own = skyBox.Get())
    {
        own->SetMaterial(MaterialOf(RightSkyobx, RightEye));
    }
}
