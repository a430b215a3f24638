#pragma once
// For comparison with the update manager: counts its own engine frame callbacks in `i`.

#include "engine/scene/Behaviour.h"

class ExampleEngineUpdate : public Quorvane::Engine::Behaviour
{
public:
    int i = 0;

protected:
    void Update() override;
};
