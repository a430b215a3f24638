#pragma once
// A one-time hint: shown until it has been marked as seen once, across runs of the module. The
// seen flag is a stored setting named after the hint's kind ("EditMarker" or "EditImage").

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Module::UI {

class TutorialBehavior : public Engine::Behaviour
{
public:
    enum class TutorialType : std::int32_t
    {
        EditMarker = 0,
        EditImage = 1,
    };

    TutorialBehavior() = default;
    TutorialBehavior(TutorialType flag, Engine::SceneObject* dialogRoot)
        : TutorialFlag(flag), mDiaglogRoot(dialogRoot)
    {
    }

    // Marks the hint as seen and hides it.
    void ExeTutorialEvent();

    static const char* TypeName(TutorialType type);
    // True when the text reads as a boolean true ("True", "true", with blanks around).
    static bool ReadsAsTrue(const std::string& text);

    TutorialType TutorialFlag = TutorialType::EditMarker;
    Engine::Ref<Engine::SceneObject> mDiaglogRoot;

protected:
    void OnEnable() override;

private:
    bool mShownOnce = false;
};

}  // namespace Quorvane::Module::UI
