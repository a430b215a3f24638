#pragma once
// A test component: it makes `Total` copies of the template `obj` when its wait of `waitTime`
// seconds is over, and removes itself. Both its steps ask for its removal, which happens at the
// end of that frame (a component asked to go gets no further callback), so copies are only ever
// made in the first frame of its life.

#include <memory>

#include "engine/runtime/Prefab.h"
#include "engine/scene/Behaviour.h"

class Cloner : public Quorvane::Engine::Behaviour
{
public:
    std::shared_ptr<Quorvane::Engine::Prefab> obj;
    int waitTime = 0;
    int Total = 0;
    float timer = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    void MakeCopies();
};
