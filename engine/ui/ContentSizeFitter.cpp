/*
 * Resizes an element to the preferred size of its LinearLayoutGroup or, without one, to the
 * preferred width of its TextLabel. Without a RectLayout or with both axes off, nothing changes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"

namespace Quorvane::Engine {

ContentSizeFitter::ContentSizeFitter() = default;
ContentSizeFitter::~ContentSizeFitter() = default;

void ContentSizeFitter::Fit()
{
    RectLayout* rect = GetComponent<RectLayout>();
    if (rect == nullptr || (!mFitWidth && !mFitHeight))
    {
        return;
    }
    Vector2 wanted = rect->GetSize();
    if (const LinearLayoutGroup* layout = GetComponent<LinearLayoutGroup>())
    {
        wanted = layout->GetPreferredSize();
    }
    else if (const TextLabel* label = GetComponent<TextLabel>())
    {
        // A label supplies only a width, so the wanted height stays the current one.
        wanted.x = label->GetPreferredWidth();
    }
    // The size delta absorbs the difference, so stretched anchors keep working.
    const Vector2 current = rect->GetSize();
    Vector2 delta = rect->GetSizeDelta();
    if (mFitWidth)
    {
        // A width of 80 that should be 120 adds 40 to the delta.
        delta.x += wanted.x - current.x;
    }
    if (mFitHeight)
    {
        delta.y += wanted.y - current.y;
    }
    rect->SetSizeDelta(delta);
}

}  // namespace Quorvane::Engine
