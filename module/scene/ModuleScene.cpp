#include "module/scene/ModuleScene.h"

#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/NativeController.h"

namespace Quorvane::Module {

void ModuleScene::Build(Engine::Scene& scene)
{
    Engine::SceneObject* bus = scene.CreateObject("EventManager");
    bus->SetPersistent(true);
    bus->AddComponent<EventRelative::EventManager>();

    Engine::SceneObject* host = scene.CreateObject(mHostObjectName);
    host->SetPersistent(true);
    auto* native = host->AddComponent<NativeController>();
    // The main controller's start-up will own this call; until it exists the scene starts the
    // bridge so the host's commands are heard.
    MainModel::Instance()->Initialize();
    native->Initialize();
}

}  // namespace Quorvane::Module
