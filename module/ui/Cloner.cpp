/*
 * Compares a timer with the wait, copies the template if the wait is over, and then asks for the
 * component's own removal.
 */
#include "module/ui/Cloner.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

using namespace Quorvane::Engine;

void Cloner::Start()
{
    // Equality counts here, so timer 0 with waitTime 0 copies at once; Update needs the timer to
    // exceed the wait.
    if (timer >= static_cast<float>(waitTime) && Total >= 1)
    {
        MakeCopies();
    }
    GetSceneObject().GetScene().Destroy(this);
}

void Cloner::Update()
{
    timer += Time::DeltaTime();
    if (timer > static_cast<float>(waitTime) && Total >= 1)
    {
        MakeCopies();
    }
    GetSceneObject().GetScene().Destroy(this);
}

void Cloner::MakeCopies()
{
    if (!obj)
    {
        Log::Error("[Cloner] No template to copy");
        return;
    }
    for (int i = 0; i < Total; ++i)
    {
        obj->Instantiate(GetSceneObject().GetScene());
    }
}
