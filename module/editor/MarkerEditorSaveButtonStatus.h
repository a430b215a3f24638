#pragma once
// Enables or disables the editor's save button and colours it. With a validity callback (the
// editor's marker screen) the callback decides; without one (released) the button is active.

#include <functional>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quorvane::Module::StandPoint {

class MarkerEditorSaveButtonStatus : public Engine::Behaviour
{
public:
    using ValidCallback = std::function<bool()>;

    // Set in the scene.
    Engine::Ref<Engine::Button> mButton;
    Engine::Ref<Engine::Image> mImage;
    Engine::Color mColorActive = Engine::Color::White();
    Engine::Color mColorInactive{0.5f, 0.5f, 0.5f, 1.0f};

    void Initialize(ValidCallback callback) { mIsStatusValidCallback = std::move(callback); }
    void CheckStatus();
    void Release();

    bool HasCallback() const { return static_cast<bool>(mIsStatusValidCallback); }

private:
    void Apply(bool isActive);

    ValidCallback mIsStatusValidCallback;
};

}  // namespace Quorvane::Module::StandPoint
