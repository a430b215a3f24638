#pragma once
// A half line: an origin and a direction (made unit length; a zero direction stays zero and hits
// nothing).

#include "engine/math/Vector3.h"

namespace Quorvane::Engine {

struct Ray
{
    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    Vector3 origin;
    Vector3 direction;
};

}  // namespace Quorvane::Engine
