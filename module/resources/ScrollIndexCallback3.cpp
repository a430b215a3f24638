/*
 * UpdateIndex renames the object even when no label is set; index 3 gives "Cell 3" in both.
 */
#include "module/resources/ScrollIndexCallback3.h"

#include <string>

#include "engine/scene/SceneObject.h"

void ScrollIndexCallback3::UpdateIndex(int index)
{
    const std::string name = "Cell " + std::to_string(index);
    GetSceneObject().SetName(name);
    if (Quorvane::Engine::TextLabel* label = text.Get())
    {
        label->SetText(name);
    }
}
