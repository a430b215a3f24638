/*
 * Measures the width a row of children needs, without moving or resizing any of them. Children are
 * judged by their own active flag.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"

namespace Quorvane::Engine {

LayoutGroup::LayoutGroup() = default;
LayoutGroup::~LayoutGroup() = default;

float LayoutGroup::GetMinWidth() const
{
    float width = mPaddingLeft + mPaddingRight;
    int placed = 0;
    for (Transform* child : GetTransform().GetChildren())
    {
        SceneObject& object = child->GetSceneObject();
        if (!object.IsActiveSelf())
        {
            continue;
        }
        if (const TextLabel* label = object.GetComponent<TextLabel>())
        {
            width += label->GetPreferredWidth();
        }
        else if (const RectLayout* rect = object.GetComponent<RectLayout>())
        {
            width += rect->GetWidth();
        }
        // A child with neither label nor rectangle adds no width but still counts for spacing.
        ++placed;
    }
    // Paddings of 5 and 5, widths 40 and 60 and spacing 10 give 120.
    if (placed > 1)
    {
        width += mSpacing * static_cast<float>(placed - 1);
    }
    return width;
}

}  // namespace Quorvane::Engine
