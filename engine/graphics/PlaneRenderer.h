#pragma once
// Draws a flat plane with a shared material: 10 x 10 units in its object's x-z plane, facing +y,
// texture coordinates 0 to 1 across it (scaled and offset by the material's "_MainTex" scale and
// offset). Cameras draw every enabled plane renderer after their sky.

#include <memory>

#include "engine/math/Matrix4x4.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class Material;

class PlaneRenderer : public Behaviour
{
public:
    // The material shared with every other holder; null when none or destroyed.
    std::shared_ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material) { mMaterial = std::move(material); }

    // Draws into the bound target with the camera's world-to-clip matrix.
    void Draw(const Matrix4x4& worldToClip) const;

private:
    std::shared_ptr<Material> mMaterial;
};

}  // namespace Quorvane::Engine
