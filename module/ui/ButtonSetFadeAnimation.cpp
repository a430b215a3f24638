/*
 * Fades by tweening the group's alpha and the object's scale over the same time, while pointer
 * handling switches immediately. Init gathers the group and the elements to switch, and both
 * OnEnable and Fade call it if it has not run yet. FadeIn and FadeOut only choose the values that
 * Fade uses.
 */
#include "module/ui/ButtonSetFadeAnimation.h"

#include "engine/tween/TweenEngine.h"

using namespace Quorvane::Engine;

void ButtonSetFadeAnimation::OnEnable()
{
    if (!mIsInit)
    {
        Init();
    }
}

void ButtonSetFadeAnimation::Init()
{
    SceneObject& self = GetSceneObject();
    mSelf = &self;
    UiGroup* group = self.GetComponent<UiGroup>();
    mCanvas = group != nullptr ? group : self.AddComponent<UiGroup>();
    // The list is a snapshot: images and labels added later are not switched until Init runs
    // again.
    mUIElementChilds.clear();
    for (Image* image : self.GetComponentsInChildren<Image>(true))
    {
        mUIElementChilds.push_back({image, nullptr});
    }
    for (TextLabel* label : self.GetComponentsInChildren<TextLabel>(true))
    {
        mUIElementChilds.push_back({nullptr, label});
    }
    mIsInit = true;
}

void ButtonSetFadeAnimation::FadeIn(float time) { Fade(time, 0.0f, 1.0f, 1.0f, true); }

void ButtonSetFadeAnimation::FadeOut(float time) { Fade(time, 1.0f, 0.0f, 0.8f, false); }

void ButtonSetFadeAnimation::Fade(float time, float from, float to, float scale, bool catchesPointer)
{
    if (!mIsInit)
    {
        Init();
    }
    SceneObject* self = mSelf.Get();
    if (self == nullptr)
    {
        return;
    }
    // Stopping the earlier tweens keeps a fade-in and a fade-out from driving the same alpha
    // together.
    TweenEngine::StopAll(self);
    // The callback holds a reference it can test, so a step that finds the component gone does
    // nothing.
    Ref<ButtonSetFadeAnimation> owner(this);
    TweenEngine::Value(self, from, to, time, [owner](float value) {
        if (ButtonSetFadeAnimation* fade = owner.Get())
        {
            fade->ChangeCanvasGroupAlpha(value);
        }
    });
    TweenEngine::ScaleTo(*self, Vector3(scale, scale, scale), time);
    UpdateRaycastSetting(catchesPointer);
}

void ButtonSetFadeAnimation::UpdateRaycastSetting(bool value)
{
    // Init fills one of the two references per element, so the other test simply fails.
    for (const UIElement& element : mUIElementChilds)
    {
        if (Image* image = element.image.Get())
        {
            image->SetPointerTarget(value);
        }
        if (TextLabel* label = element.label.Get())
        {
            label->SetPointerTarget(value);
        }
    }
    if (UiGroup* group = mCanvas.Get())
    {
        group->SetBlockingPointer(value);
    }
}

void ButtonSetFadeAnimation::ChangeCanvasGroupAlpha(float Value)
{
    if (UiGroup* group = mCanvas.Get())
    {
        group->SetAlpha(Value);
    }
}
