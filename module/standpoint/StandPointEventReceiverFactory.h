#pragma once
// A new receiver for a marker kind: point, memo and tag have their own; anything else gets the
// null receiver.

#include <memory>

#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointEventReceiverBase.h"

namespace Quorvane::Module::StandPoint {

class StandPointEventReceiverFactory
{
public:
    static std::shared_ptr<StandPointEventReceiverBase> GetReceiver(StandPointBehaviour::BehaviourType type);
};

}  // namespace Quorvane::Module::StandPoint
