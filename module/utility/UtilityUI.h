#pragma once
// Button wiring.

#include <functional>

#include "engine/ui/Button.h"

namespace Quorvane::Module::Utility {

class UtilityUI
{
public:
    // Makes `callback` the button's only click listener.
    static void SetButtonEvent(Engine::Button* button, std::function<void()> callback);
};

}  // namespace Quorvane::Module::Utility
