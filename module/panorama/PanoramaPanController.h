#pragma once
// Turns one-finger drags into yaw and pitch of the camera rig and pinches into zoom.
//
// Only the enumerations exist so far; the controller's behaviour is not built yet.

#include <cstdint>

#include "module/core/Singleton.h"

class PanoramaPanController : public Singleton<PanoramaPanController>
{
public:
    enum class State : std::int32_t
    {
        Free = 0,
        OnlyVertical = 1,
        OnlyHorizontal = 2,
    };

    enum class PanState : std::int32_t
    {
        Begin = 0,
        Update = 1,
        End = 2,
    };
};
