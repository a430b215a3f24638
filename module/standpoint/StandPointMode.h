#pragma once
// The three ways markers are shown: in the marker editor, in the flat preview and in the headset.

#include <cstdint>

namespace Quorvane::Module::StandPoint {

enum class StandPointMode : std::int32_t
{
    Edit = 0,
    VRPreview = 1,
    InGlass = 2,
};

}  // namespace Quorvane::Module::StandPoint
