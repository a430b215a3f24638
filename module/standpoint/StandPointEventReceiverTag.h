#pragma once
// A tag: opens the product card of its mode (name, price, description, photo) and releases the
// card's photo when the card closes.

#include "module/standpoint/StandPointEventReceiverBase.h"
#include "module/standpoint/StandPointUserMenuTag.h"

namespace Quorvane::Module::StandPoint {

class StandPointEventReceiverTag : public StandPointEventReceiverBase
{
protected:
    void ExecutePreview() override;
    void ExecuteInGlass() override;
    void RefreshUIView(Engine::Transform* menuRoot) override;
    void OnLeavePreviewUI() override;
    void OnTweenerReverseFinished() override;

private:
    // The tag card of the receiver's mode, or none (with its log line).
    StandPointUserMenuTag* GetManagerInstance() const;
};

}  // namespace Quorvane::Module::StandPoint
