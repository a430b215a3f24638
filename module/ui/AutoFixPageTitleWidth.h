#pragma once
// Keeps a page title's background as wide as the title's content: every frame the background
// takes the minimum width of the layout group that arranges the content.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"

class AutoFixPageTitleWidth : public Quorvane::Engine::Behaviour
{
public:
    AutoFixPageTitleWidth();
    ~AutoFixPageTitleWidth() override;

    // Scene values.
    void SetTitleBackground(Quorvane::Engine::Image* background) { mTitleBackground = background; }
    void SetLayoutGroup(Quorvane::Engine::LayoutGroup* group) { mLayoutGroup = group; }

protected:
    void Update() override;

private:
    Quorvane::Engine::Ref<Quorvane::Engine::Image> mTitleBackground;
    Quorvane::Engine::Ref<Quorvane::Engine::LayoutGroup> mLayoutGroup;
};
