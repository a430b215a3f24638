#pragma once
// Fades a set of buttons in or out as one: the group's opacity tweens between 0 and 1 while the
// object scales to 1 or 0.8, and touches are taken or refused at once (a fading-out button is
// still visible but no longer reacts). Initialises itself on first use or when first enabled.

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"

class ButtonSetFadeAnimation : public Quorvane::Engine::Behaviour
{
public:
    // One drawable interface element below the object.
    struct UIElement
    {
        Quorvane::Engine::Ref<Quorvane::Engine::Image> image;
        Quorvane::Engine::Ref<Quorvane::Engine::TextLabel> label;
    };

    void FadeIn(float time);
    void FadeOut(float time);
    void Init();
    void UpdateRaycastSetting(bool value);
    void ChangeCanvasGroupAlpha(float Value);

    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mSelf;
    Quorvane::Engine::Ref<Quorvane::Engine::UiGroup> mCanvas;
    std::vector<UIElement> mUIElementChilds;
    bool mIsInit = false;

protected:
    void OnEnable() override;

private:
    void Fade(float time, float from, float to, float scale, bool catchesPointer);
};
