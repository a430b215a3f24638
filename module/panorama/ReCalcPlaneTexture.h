#pragma once
// Scales the tiling of a plane's texture to the plane's size: a plane of scale 1 shows
// BasicTilling tiles, one of scale 3 x 2 three times as many across and twice as many deep.

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Module::Panorama {

class ReCalcPlaneTexture : public Engine::Behaviour
{
public:
    Engine::Vector2 BasicTilling{1.0f, 1.0f};

    void reCalcPlaneTexture();
};

}  // namespace Quorvane::Module::Panorama
