/*
 * Polls the layout group instead of waiting for a change notice, so the background follows a new
 * title at the next update.
 */
#include "module/ui/AutoFixPageTitleWidth.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectLayout.h"

AutoFixPageTitleWidth::AutoFixPageTitleWidth() = default;
AutoFixPageTitleWidth::~AutoFixPageTitleWidth() = default;

void AutoFixPageTitleWidth::Update()
{
    Quorvane::Engine::LayoutGroup* group = mLayoutGroup.Get();
    Quorvane::Engine::Image* background = mTitleBackground.Get();
    // Without either reference the background keeps its last width.
    if (group == nullptr || background == nullptr)
    {
        return;
    }
    if (auto* rect = background->GetComponent<Quorvane::Engine::RectLayout>())
    {
        rect->SetWidth(group->GetMinWidth());
    }
}
