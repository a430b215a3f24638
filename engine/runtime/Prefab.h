#pragma once
// A template: a named factory that builds a scene object tree. The scene builder registers its
// templates with PackagedResources; instantiating one calls the factory.

#include <functional>
#include <string>

#include "engine/scene/Asset.h"

namespace Quorvane::Engine {

class Scene;
class SceneObject;
class Transform;

class Prefab : public Asset
{
public:
    using Factory = std::function<SceneObject*(Scene& scene, Transform* parent)>;

    Prefab(std::string name, Factory factory) : Asset(std::move(name)), mFactory(std::move(factory)) {}

    // A new copy under `parent` (at the root when null); null when the template is gone.
    SceneObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;

protected:
    void FreeResources() override { mFactory = nullptr; }

private:
    Factory mFactory;
};

}  // namespace Quorvane::Engine
