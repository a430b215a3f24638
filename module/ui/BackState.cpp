/*
 * Turns a page state into fixed text, as for log lines.
 */
#include "module/ui/BackState.h"

namespace Quorvane::Module::UI {

const char* BackState::StateName(State state)
{
    switch (state)
    {
        case State::None:
            return "None";
        case State::Preview:
            return "Preview";
        case State::VR:
            return "VR";
    }
    // Catches a value cast from outside the three enumerators.
    return "None";
}

}  // namespace Quorvane::Module::UI
