#include "module/scene/SceneElements.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectLayout.h"

namespace Quorvane::Module {

using Engine::SceneObject;
using Engine::Vector2;

SceneObject* SceneElements::Element(Engine::Scene& scene, const std::string& name, SceneObject* parent,
                                    Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                                    Vector2 size)
{
    SceneObject* object = scene.CreateObject(name, parent);
    auto* rect = object->AddComponent<Engine::RectLayout>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

SceneObject* SceneElements::Element(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                                    Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                                    Vector2 size)
{
    return Element(scene, name, parent != nullptr ? &parent->GetSceneObject() : nullptr, anchorMin, anchorMax,
                   pivot, position, size);
}

SceneObject* SceneElements::Stretch(Engine::Scene& scene, const std::string& name, SceneObject* parent)
{
    return Element(scene, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

SceneObject* SceneElements::Centered(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                                     Vector2 position, Vector2 size)
{
    return Element(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

}  // namespace Quorvane::Module
