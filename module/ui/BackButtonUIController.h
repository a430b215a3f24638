#pragma once
// The main view's on-screen back button: a left-hand and a right-hand copy, of which only the one
// that suits the current language's reading direction is shown, with the icon of the page it
// leaves. All references are set in the scene.

#include <functional>
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quorvane::Module::UI {

class BackButtonUIController : public Engine::Behaviour
{
public:
    Engine::Ref<Engine::Button> mButtonL;
    Engine::Ref<Engine::Button> mButtonR;
    Engine::Ref<Engine::Image> mIconL;
    Engine::Ref<Engine::Image> mIconR;
    std::shared_ptr<Engine::Sprite> mIconPreview;
    std::shared_ptr<Engine::Sprite> mIconVR;

    // Both buttons' only click action becomes `action`; none is refused with a log line.
    void Initialize(const std::function<void()>& action);
    // Shows the copy for the language's direction (right-hand for Arabic), or hides both.
    void SetActive(bool value);
    // The main controller's mode: 0 preview, anything else VR.
    void SetIcon(int state);
};

}  // namespace Quorvane::Module::UI
