#pragma once
// Turns its object to face the main camera every frame, world up kept up.

#include "engine/graphics/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class Billboard3D : public Quorvane::Engine::Behaviour
{
public:
    Quorvane::Engine::Ref<Quorvane::Engine::Camera> mCamera;
    Quorvane::Engine::Transform* mCacheTransCamera = nullptr;
    Quorvane::Engine::Transform* mCacheTransSelf = nullptr;

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool mTaken = false;
};
