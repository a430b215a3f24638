#pragma once
// A camera's own skybox: when the camera's scene object carries one with a material, the camera
// draws it instead of the environment's skybox. The material is shared, not owned.

#include <memory>

#include "engine/scene/Component.h"

namespace Quorvane::Engine {

class Material;

class CameraSkybox : public Component
{
public:
    // Null when none was set or the material was destroyed.
    std::shared_ptr<Material> GetMaterial() const;
    void SetMaterial(std::shared_ptr<Material> material) { mMaterial = std::move(material); }

private:
    std::shared_ptr<Material> mMaterial;
};

}  // namespace Quorvane::Engine
