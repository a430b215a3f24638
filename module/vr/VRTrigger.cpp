/*
 * Maps a notice name to one of the virtual handlers and calls it on the object's triggers, so a
 * sender needs nothing but the object and a string.
 */
#include "module/vr/VRTrigger.h"

namespace Quorvane::Module::VR {

int VRTrigger::SendNotice(Engine::SceneObject& object, std::string_view message)
{
    using Notice = void (VRTrigger::*)();
    Notice notice = message == "OnPointerEnter"              ? &VRTrigger::OnPointerEnter
                    : message == "OnPointerEnterController"  ? &VRTrigger::OnPointerEnterController
                    : message == "OnPointerUpdate"           ? &VRTrigger::OnPointerUpdate
                    : message == "OnPointerUpdateController" ? &VRTrigger::OnPointerUpdateController
                    : message == "OnPointerExit"             ? &VRTrigger::OnPointerExit
                    : message == "OnPointerExitController"   ? &VRTrigger::OnPointerExitController
                    : message == "OnPointerClick"            ? &VRTrigger::OnPointerClick
                                                             : nullptr;
    // An unknown name ends here before any trigger is looked up; the caller can't tell this from
    // an object without enabled triggers, as both give 0.
    if (notice == nullptr)
    {
        return 0;
    }
    int taken = 0;
    // A notice may destroy or disable other triggers of the object: each is looked up again.
    for (VRTrigger* trigger : object.GetComponents<VRTrigger>())
    {
        // Checked just before each call, so a trigger that an earlier handler in this loop
        // disabled is skipped and not counted.
        if (trigger->IsActiveAndEnabled())
        {
            (trigger->*notice)();
            ++taken;
        }
    }
    return taken;
}

}  // namespace Quorvane::Module::VR
