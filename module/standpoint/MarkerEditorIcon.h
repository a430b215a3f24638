#pragma once
// The hotspot icons the editor offers, by value; the panorama selector names this type `Icon`.
// Their stored names are converted by StandPointHelper.

#include <cstdint>

namespace Quorvane::Module::StandPoint {

enum class MarkerEditorIcon : std::int32_t
{
    LL = 0,
    LT = 1,
    TT = 2,
    RT = 3,
    RR = 4,
    Default = 5,
};

}  // namespace Quorvane::Module::StandPoint
