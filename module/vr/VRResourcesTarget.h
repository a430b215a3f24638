#pragma once
// Marks the scene object that carries a resource the gaze input looks for (the gaze ring).

#include "engine/scene/Behaviour.h"

namespace Quorvane::Module::VR {

class VRResourcesTarget : public Engine::Behaviour
{
public:
    enum class SearchType
    {
        CurvedUICircle = 0,
    };

    explicit VRResourcesTarget(SearchType type = SearchType::CurvedUICircle) : mTargetType(type) {}

    SearchType TargetType() const { return mTargetType; }

private:
    SearchType mTargetType;
};

}  // namespace Quorvane::Module::VR
