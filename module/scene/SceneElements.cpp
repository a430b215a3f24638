/*
 * Builds interface objects in one call. The SceneObject version of Element creates the object,
 * gives it a RectLayout and sets the five layout values; the other helpers all end up there with
 * anchors and pivots of their own. Text and ImageButton then add components to the result and
 * return the component, not the object. Nothing is kept between calls.
 */
#include "module/scene/SceneElements.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"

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
    // The conditional has the type SceneObject*, so this calls the other overload and not itself.
    // A null transform is passed on as a null parent.
    return Element(scene, name, parent != nullptr ? &parent->GetSceneObject() : nullptr, anchorMin, anchorMax,
                   pivot, position, size);
}

SceneObject* SceneElements::Stretch(Engine::Scene& scene, const std::string& name, SceneObject* parent)
{
    // Anchors at opposite corners already span the parent, and the zero size delta adds nothing to
    // that span.
    return Element(scene, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

SceneObject* SceneElements::Centered(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                                     Vector2 position, Vector2 size)
{
    return Element(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

Engine::TextLabel* SceneElements::Text(Engine::Scene& scene, const std::string& name,
                                       Engine::Transform* parent, Vector2 position, Vector2 size,
                                       int fontSize, Engine::TextAlignment alignment)
{
    auto* label = Centered(scene, name, parent, position, size)->AddComponent<Engine::TextLabel>();
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetColor(Engine::Color::White());
    label->SetPointerTarget(false);
    return label;
}

Engine::Button* SceneElements::ImageButton(Engine::Scene& scene, const std::string& name, SceneObject* parent,
                                           Vector2 anchor, Vector2 position, Vector2 size)
{
    // One point serves as both anchors and the pivot: with {1, 1} and position {-10, -10} the
    // button's top right corner lies 10 units in from the parent's.
    SceneObject* object = Element(scene, name, parent, anchor, anchor, anchor, position, size);
    object->AddComponent<Engine::Image>();
    return object->AddComponent<Engine::Button>();
}

}  // namespace Quorvane::Module
