#pragma once
// A hotspot: turns the rig to the stored arrival angle, releases the badges of its mode and asks
// for the next panorama (the marker controller loads it).

#include "module/standpoint/StandPointEventReceiverBase.h"

namespace Quorvane::Module::StandPoint {

class StandPointEventReceiverPoint : public StandPointEventReceiverBase
{
protected:
    void ExecutePreview() override { RefreshUIView(nullptr); }
    void ExecuteInGlass() override { RefreshUIView(nullptr); }
    void RefreshUIView(Engine::Transform* menuRoot) override;
};

}  // namespace Quorvane::Module::StandPoint
