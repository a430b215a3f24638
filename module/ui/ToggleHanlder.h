#pragma once
// A toggle whose look follows its state: a derived class says how it looks on and off. Its index
// is the toggle object's name read as a number.

#include "engine/scene/Ref.h"
#include "engine/ui/Toggle.h"
#include "module/ui/AutoBind.h"

namespace Quorvane::Module::UI {

class ToggleHanlder : public AutoBind
{
public:
    bool IsOn() const;
    // The toggle's object name as a decimal integer; 0 (with a log line) when it is not one.
    int Index() const;
    // Makes every change of the toggle update the look.
    void Initialize();

    virtual void UpdateToggleAppearance(bool isSwitchOn) = 0;

    Engine::Ref<Engine::Toggle> CustomToggle;
};

}  // namespace Quorvane::Module::UI
