#pragma once
// A toggle whose label is white while it is on and takes the check mark's colour while off.

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "module/ui/ToggleHanlder.h"

namespace Quorvane::Module::UI {

class ToggleHandlerTextColor : public ToggleHanlder
{
public:
    void UpdateToggleAppearance(bool isSwitchOn) override;

    Engine::Ref<Engine::TextLabel> Label;
    Engine::Ref<Engine::Image> Checkmark;
};

}  // namespace Quorvane::Module::UI
