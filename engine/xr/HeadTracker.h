#pragma once
// Turns its object with the head: while the stereo view draws, the local rotation is the head
// pose the platform reports, set before cameras render each frame. Otherwise it leaves the
// rotation alone, so a 2D view keeps whatever turned it last.

#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class HeadTracker : public Behaviour
{
protected:
    void LateUpdate() override;
};

}  // namespace Quorvane::Engine
