#pragma once
// Base of everything that hears the headset's gaze: enter, update and exit notices (and the
// controller variants and click, which nothing inside the module sends). Each does nothing here.

#include "engine/scene/Behaviour.h"

namespace Quorvane::Module::VR {

class VRTrigger : public Engine::Behaviour
{
public:
    virtual void OnPointerEnter() {}
    virtual void OnPointerEnterController() {}
    virtual void OnPointerUpdate() {}
    virtual void OnPointerUpdateController() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerExitController() {}
    virtual void OnPointerClick() {}
};

}  // namespace Quorvane::Module::VR
