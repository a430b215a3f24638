#pragma once
// Builds the module's scene content. For now: the event bus and the host bridge on the scene
// object that receives the host's calls.

#include <string>

#include "engine/scene/Scene.h"

namespace Quorvane::Module {

class ModuleScene
{
public:
    // Name of the scene object that carries NativeController and receives the host's calls.
    static constexpr const char* mHostObjectName = "NativeController";

    static void Build(Engine::Scene& scene);
};

}  // namespace Quorvane::Module
