#pragma once
// Calls a one-shot callback when the gaze leaves its object: an opened headset card closes when
// the user looks away from it.

#include <functional>
#include <string>

#include "module/vr/VRTrigger.h"

namespace Quorvane::Module::VR {

class VRGazeLeaveDetecter : public VRTrigger
{
public:
    // Arms the detector; `target` names the caller and is not used.
    void SetLeaveCallback(const std::string& target, std::function<void()> callback);
    // Disarms it.
    void Release() { mOnLeaveCallback = nullptr; }
    bool IsArmed() const { return static_cast<bool>(mOnLeaveCallback); }

    void OnPointerExit() override;

private:
    std::function<void()> mOnLeaveCallback;
};

}  // namespace Quorvane::Module::VR
