/*
 * Defines the collider's constructor and destructor out of line, both defaulted.
 */
#include "engine/physics/BoxCollider.h"

namespace Quorvane::Engine {

BoxCollider::BoxCollider() = default;
BoxCollider::~BoxCollider() = default;

}  // namespace Quorvane::Engine
