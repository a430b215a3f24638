#pragma once
// What a gaze target receives: the gaze ray's enter, update and exit notices (and the
// controller variants and the click, which nothing in the module sends). Every notice does
// nothing unless a target overrides it.

#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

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

    // Sends the notice named `message` to every enabled trigger of `object`; unknown names send
    // nothing. Returns how many triggers took it.
    static int SendNotice(Engine::SceneObject& object, std::string_view message);
};

}  // namespace Quorvane::Module::VR
