/*
 * Looks up a component's transform through its scene object, so it needs an attached component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"

namespace Quorvane::Engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return mSceneObject->GetTransform(); }

}  // namespace Quorvane::Engine
