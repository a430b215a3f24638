#pragma once
// The three marker events: badges report pointer states and clicks, the point receiver asks for
// the next panorama. Listeners are tied to their owner's life (MulticastEvent).

#include "module/core/Singleton.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointData.h"
#include "module/standpoint/StandPointMode.h"
#include "module/utility/MulticastEvent.h"

namespace Quorvane::Module::StandPoint {

class StandPointViewer;

class StandPointEventMediator : public Singleton<StandPointEventMediator>
{
public:
    Utility::MulticastEvent<StandPointBehaviour::PointState> OnItemPointState;
    Utility::MulticastEvent<StandPointMode, StandPointBehaviour*, StandPointData::Ptr> OnBtnClicked;
    Utility::MulticastEvent<StandPointMode, StandPointData::Ptr, StandPointViewer*>
        OnMarkerPointNeedToChangePanoramaEvent;
};

}  // namespace Quorvane::Module::StandPoint
