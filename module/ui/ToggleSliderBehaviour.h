#pragma once
// A toggle drawn as a sliding switch: the bar and the handle take their on or off colours and the
// handle sits flush at the right end (on) or the left end (off). A layout shown only while on
// goes with it.

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Toggle.h"

namespace Quorvane::Module::UI {

class ToggleSliderBehaviour : public Engine::Behaviour
{
public:
    bool IsOn() const;
    void UpdateToggleAppearance(bool isSwitchOn);

    Engine::Ref<Engine::Toggle> TargetToggle;
    Engine::Ref<Engine::Image> Bar;
    Engine::Ref<Engine::Image> Handle;
    Engine::Ref<Engine::RectLayout> HandleRectTransform;
    Engine::Color BarToggleOnColor = Engine::Color::White();
    Engine::Color BarToggleOffColor = Engine::Color::Gray();
    Engine::Color HandleToggleOnColor = Engine::Color::White();
    Engine::Color HandleToggleOffColor = Engine::Color::White();
    Engine::Ref<Engine::SceneObject> AreaUnitLayout;

protected:
    void OnEnable() override;

private:
    bool mInitialized = false;
};

}  // namespace Quorvane::Module::UI
