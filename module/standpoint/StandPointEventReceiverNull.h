#pragma once
// The receiver of a marker kind without one: it logs and does nothing.

#include "module/standpoint/StandPointEventReceiverBase.h"

namespace Quorvane::Module::StandPoint {

class StandPointEventReceiverNull : public StandPointEventReceiverBase
{
protected:
    void ExecutePreview() override;
    void ExecuteInGlass() override;
    void RefreshUIView(Engine::Transform* menuRoot) override;
};

}  // namespace Quorvane::Module::StandPoint
