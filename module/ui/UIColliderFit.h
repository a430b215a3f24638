#pragma once
// Keeps the box collider of a world-space interface element on the quad the element is drawn as:
// elements are placed by their layouts (anchors, grids), colliders by their transforms, so a gaze
// target in a laid-out menu needs its collider moved onto what the viewer sees.

#include "engine/scene/Behaviour.h"

namespace Quorvane::Module::UI {

class UIColliderFit : public Engine::Behaviour
{
public:
    // Fits the collider now; false when the object has no collider or lies under no world canvas.
    bool Fit();

protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

}  // namespace Quorvane::Module::UI
