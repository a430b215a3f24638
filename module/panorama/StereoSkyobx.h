#pragma once
// One camera drawing both eyes, each with its own skybox: before the camera draws its first eye
// the camera's skybox takes the left eye's material, after it the right eye's.

#include <memory>

#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class StereoSkyobx : public Quorvane::Engine::Behaviour
{
public:
    // Scene values.
    Quorvane::Engine::Ref<Quorvane::Engine::CameraSkybox> skyBox;
    std::shared_ptr<Quorvane::Engine::Material> LeftEye;
    std::shared_ptr<Quorvane::Engine::Material> RightEye;
    Quorvane::Engine::Ref<Quorvane::Engine::CameraSkybox> LeftSkyobx;
    Quorvane::Engine::Ref<Quorvane::Engine::CameraSkybox> RightSkyobx;

    // What the camera's own hooks call: before the first eye, and after it (before the second).
    void OnPreCull();
    void OnPostRender();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::shared_ptr<Quorvane::Engine::Material> MaterialOf(
        const Quorvane::Engine::Ref<Quorvane::Engine::CameraSkybox>& eye,
        const std::shared_ptr<Quorvane::Engine::Material>& fallback);

    int mListener = -1;
};
