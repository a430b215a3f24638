#pragma once
// A memo: opens the note card of its mode with the marker's text.

#include "module/standpoint/StandPointEventReceiverBase.h"

namespace Quorvane::Module::StandPoint {

class StandPointEventReceiverMemo : public StandPointEventReceiverBase
{
protected:
    void ExecutePreview() override;
    void ExecuteInGlass() override;
    void RefreshUIView(Engine::Transform* menuRoot) override;
};

}  // namespace Quorvane::Module::StandPoint
