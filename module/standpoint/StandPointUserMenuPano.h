#pragma once
// A four-button menu (edit view angle, edit panorama, return, cancel) shown and hidden by a tween
// group. No flow of the module opens it at present.

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "module/ui/TweenGroupController.h"

namespace Quorvane::Module::StandPoint {

class StandPointUserMenuPano : public Engine::Behaviour
{
public:
    // Set in the template.
    Engine::Ref<TweenGroupController> TweenerPano;
    Engine::Ref<Engine::Button> BtnEditViewAngle;
    Engine::Ref<Engine::Button> BtnEditPanorama;
    Engine::Ref<Engine::Button> BtnReturn;
    Engine::Ref<Engine::Button> BtnCancel;

    // Each button's click listeners are replaced by its action; then the menu shows.
    void TurnOn(std::function<void()> onEditAngle, std::function<void()> onEditPano,
                std::function<void()> onReturn, std::function<void()> onCancel);
    void TurnOff();
};

}  // namespace Quorvane::Module::StandPoint
