/*
 * Maps a marker kind to a freshly made receiver, so the controller needs to know only the base
 * class.
 */
#include "module/standpoint/StandPointEventReceiverFactory.h"

#include "module/standpoint/StandPointEventReceiverMemo.h"
#include "module/standpoint/StandPointEventReceiverNull.h"
#include "module/standpoint/StandPointEventReceiverPoint.h"
#include "module/standpoint/StandPointEventReceiverTag.h"

namespace Quorvane::Module::StandPoint {

// Each call makes a new object, because a receiver holds the state of a single click.
std::shared_ptr<StandPointEventReceiverBase> StandPointEventReceiverFactory::GetReceiver(
    StandPointBehaviour::BehaviourType type)
{
    switch (type)
    {
        case StandPointBehaviour::BehaviourType::Point:
            return std::make_shared<StandPointEventReceiverPoint>();
        case StandPointBehaviour::BehaviourType::Memo:
            return std::make_shared<StandPointEventReceiverMemo>();
        case StandPointBehaviour::BehaviourType::Tag:
            return std::make_shared<StandPointEventReceiverTag>();
        // Covers Invalid too, so the result is never null; DispatchClick uses it without a check.
        default:
            return std::make_shared<StandPointEventReceiverNull>();
    }
}

}  // namespace Quorvane::Module::StandPoint
