#pragma once
// The marker editor: the editing state machine, its bookkeeping and the save batch. Its
// enumerations are shared with the commands that drive it.
//
// Only the enumerations exist so far; the editor's behaviour is not built yet.

#include "module/core/Singleton.h"

namespace Quorvane::Module::StandPoint {

class MarkerEditor : public Singleton<MarkerEditor>
{
public:
    enum class State
    {
        Idle = 0,
        ChangePanorama = 1,
        ChangePanoramaDefaultAngle = 2,
        EditMarker = 3,
        EditMarkerStyle = 4,
        EditNextPanoramaAngle = 5,
    };

    enum class Feature
    {
        EditMarker = 0,
        EditAngle = 1,
        ChangePanorama = 2,
    };

    enum class DataAction
    {
        UpdateIcon = 0,
        UpdateCurrPanoUID = 1,
        UpdateNextPanoUID = 2,
        UpdateNextPanoRotation = 3,
        UpdatePosition = 4,
        Delete = 5,
    };
};

}  // namespace Quorvane::Module::StandPoint
