/*
 * Holds one callback, fires it on the next pointer exit and drops it.
 */
#include "module/vr/VRGazeLeaveDetecter.h"

#include <utility>

namespace Quorvane::Module::VR {

void VRGazeLeaveDetecter::SetLeaveCallback(const std::string& /*target*/, std::function<void()> callback)
{
    mOnLeaveCallback = [callback = std::move(callback)] {
        if (callback)
        {
            callback();
        }
    };
}

void VRGazeLeaveDetecter::OnPointerExit()
{
    // Taken out first, so the callback can arm the detector again without that being wiped.
    std::function<void()> callback = std::move(mOnLeaveCallback);
    mOnLeaveCallback = nullptr;
    if (callback)
    {
        callback();
    }
}

}  // namespace Quorvane::Module::VR
