#pragma once
// The interface elements the scene builders make over and over: an object with a RectLayout
// placed by anchors, pivot, offset and size, one spanning its parent, one centred in it, a
// centred white text that takes no taps and a button with an image.

#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/TextLabel.h"

namespace Quorvane::Engine {
class Button;
class Scene;
class SceneObject;
class Transform;
}  // namespace Quorvane::Engine

namespace Quorvane::Module {

class SceneElements
{
public:
    // An interface element: anchors, pivot, offset and size as in RectLayout.
    static Engine::SceneObject* Element(Engine::Scene& scene, const std::string& name,
                                        Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                                        Engine::Vector2 anchorMax, Engine::Vector2 pivot,
                                        Engine::Vector2 position, Engine::Vector2 size);
    static Engine::SceneObject* Element(Engine::Scene& scene, const std::string& name,
                                        Engine::Transform* parent, Engine::Vector2 anchorMin,
                                        Engine::Vector2 anchorMax, Engine::Vector2 pivot,
                                        Engine::Vector2 position, Engine::Vector2 size);
    // Spans the whole parent.
    static Engine::SceneObject* Stretch(Engine::Scene& scene, const std::string& name,
                                        Engine::SceneObject* parent);
    // Centred in the parent, `position` from its centre.
    static Engine::SceneObject* Centered(Engine::Scene& scene, const std::string& name,
                                         Engine::Transform* parent, Engine::Vector2 position,
                                         Engine::Vector2 size);
    // A white text centred in the parent, `position` from its centre; it never takes taps.
    static Engine::TextLabel* Text(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                                   Engine::Vector2 position, Engine::Vector2 size, int fontSize,
                                   Engine::TextAlignment alignment = Engine::TextAlignment::MiddleCenter);
    // A button with an image, anchored and pivoted at `anchor`.
    static Engine::Button* ImageButton(Engine::Scene& scene, const std::string& name,
                                       Engine::SceneObject* parent, Engine::Vector2 anchor,
                                       Engine::Vector2 position, Engine::Vector2 size);
};

}  // namespace Quorvane::Module
