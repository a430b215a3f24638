#pragma once
// The three ways markers are shown: in the marker editor, in the flat preview and in the headset.

#include <cstdint>
#include <string>

namespace Quorvane::Module::StandPoint {

enum class StandPointMode : std::int32_t
{
    Edit = 0,
    VRPreview = 1,
    InGlass = 2,
};

// The mode's name as log lines write it; a value outside the enumeration as its number.
inline std::string StandPointModeName(StandPointMode mode)
{
    switch (mode)
    {
        case StandPointMode::Edit:
            return "Edit";
        case StandPointMode::VRPreview:
            return "VRPreview";
        case StandPointMode::InGlass:
            return "InGlass";
    }
    return std::to_string(static_cast<int>(mode));
}

}  // namespace Quorvane::Module::StandPoint
