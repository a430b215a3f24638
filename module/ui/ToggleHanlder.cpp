/*
 * Asks the bound toggle for its state and name at each call, storing neither, and forwards the
 * toggle's changes to the derived class's UpdateToggleAppearance. Changes reach the look only
 * after Initialize has run.
 */
#include "module/ui/ToggleHanlder.h"

#include <charconv>

#include "engine/runtime/Log.h"

namespace Quorvane::Module::UI {

bool ToggleHanlder::IsOn() const
{
    const Engine::Toggle* toggle = CustomToggle.Get();
    return toggle != nullptr && toggle->IsOn();
}

int ToggleHanlder::Index() const
{
    const Engine::Toggle* toggle = CustomToggle.Get();
    const std::string name = toggle != nullptr ? toggle->GetSceneObject().GetName() : std::string();
    int value = 0;
    const char* begin = name.data();
    // An optional sign, then digits only, as a decimal integer reads.
    if (!name.empty() && name[0] == '+')
    {
        ++begin;
    }
    // from_chars accepts a minus but no plus, hence the skip above. The end check refuses trailing
    // text: "12" gives 12, while "12a" is logged and gives 0, as does a missing toggle, whose name
    // counts as empty.
    const auto [end, status] = std::from_chars(begin, name.data() + name.size(), value);
    if (name.empty() || status != std::errc() || end != name.data() + name.size())
    {
        Engine::Log::Error("[ToggleHanlder.GetIndex] Toggle name [" + name +
                           "] should be a valid int value.");
        return 0;
    }
    return value;
}

void ToggleHanlder::Initialize()
{
    Engine::Toggle* toggle = CustomToggle.Get();
    if (toggle == nullptr)
    {
        return;
    }
    Engine::Ref<ToggleHanlder> self(this);
    // Clears every listener on the toggle, so a repeated Initialize still leaves just one.
    toggle->RemoveAllListeners();
    toggle->AddListener([self](bool isOn) {
        if (ToggleHanlder* handler = self.Get())
        {
            handler->UpdateToggleAppearance(isOn);
        }
    });
}

}  // namespace Quorvane::Module::UI
