#pragma once
// Spins its object about the vertical axis at a constant rate (degrees per second).

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

class KeepRotation : public Quorvane::Engine::Behaviour
{
public:
    float mSpeed = 1.0f;
    Quorvane::Engine::Transform* mCacheTrans = nullptr;

protected:
    void OnEnable() override;
    void Update() override;
};
