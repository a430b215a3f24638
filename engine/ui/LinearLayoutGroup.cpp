/*
 * Lines up child elements in one row or column and reports the size they need together. Measuring
 * and arranging both go through TakesPart and ChildSize, so they agree on which children count and
 * how long each is along the direction. Arrange writes the children's rectangles but leaves the
 * element's own size alone.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutHint.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"

namespace Quorvane::Engine {

LinearLayoutGroup::LinearLayoutGroup() = default;
LinearLayoutGroup::~LinearLayoutGroup() = default;

bool LinearLayoutGroup::TakesPart(const SceneObject& child)
{
    const LayoutHint* hint = child.GetComponent<LayoutHint>();
    return child.IsActiveSelf() && child.GetComponent<RectLayout>() != nullptr &&
           (hint == nullptr || !hint->IsIgnoringLayout());
}

// Later sources override earlier ones: the rectangle's size, then a label's preferred width, then
// the hint's preferred sizes. A hint of 0 is a real wish; only a negative one is passed over.
Vector2 LinearLayoutGroup::ChildSize(const SceneObject& child)
{
    const RectLayout* rect = child.GetComponent<RectLayout>();
    Vector2 size = rect != nullptr ? rect->GetSize() : Vector2();
    if (const TextLabel* label = child.GetComponent<TextLabel>())
    {
        size.x = label->GetPreferredWidth();
    }
    if (const LayoutHint* hint = child.GetComponent<LayoutHint>())
    {
        size.x = hint->GetPreferredWidth() >= 0.0f ? hint->GetPreferredWidth() : size.x;
        size.y = hint->GetPreferredHeight() >= 0.0f ? hint->GetPreferredHeight() : size.y;
    }
    return size;
}

Vector2 LinearLayoutGroup::GetPreferredSize() const
{
    const bool horizontal = mDirection == Direction::Horizontal;
    float along = 0.0f;
    float across = 0.0f;
    int placed = 0;
    for (Transform* child : GetTransform().GetChildren())
    {
        const SceneObject& object = child->GetSceneObject();
        if (!TakesPart(object))
        {
            continue;
        }
        const Vector2 size = ChildSize(object);
        along += horizontal ? size.x : size.y;
        // Across the direction the largest child decides, while along it the sizes add up.
        across = std::max(across, horizontal ? size.y : size.x);
        ++placed;
    }
    // Sizes 30 and 40 with spacing 5 make 75; a single child or none adds no spacing.
    along += placed > 1 ? mSpacing * static_cast<float>(placed - 1) : 0.0f;
    return horizontal ? Vector2{mPaddingLeft + mPaddingRight + along, mPaddingTop + mPaddingBottom + across}
                      : Vector2{mPaddingLeft + mPaddingRight + across, mPaddingTop + mPaddingBottom + along};
}

void LinearLayoutGroup::Arrange()
{
    const bool horizontal = mDirection == Direction::Horizontal;
    const RectLayout* own = GetComponent<RectLayout>();
    const Vector2 ownSize = own != nullptr ? own->GetSize() : Vector2();
    float cursor = horizontal ? mPaddingLeft : mPaddingTop;
    for (Transform* child : GetTransform().GetChildren())
    {
        SceneObject& object = child->GetSceneObject();
        if (!TakesPart(object))
        {
            continue;
        }
        RectLayout* rect = object.GetComponent<RectLayout>();
        const Vector2 size = ChildSize(object);
        // Every child hangs from the top left corner; its offset places it.
        rect->SetAnchorMin({0.0f, 1.0f});
        rect->SetAnchorMax({0.0f, 1.0f});
        rect->SetPivot({0.0f, 1.0f});
        Vector2 childSize = size;
        if (mStretchChildren)
        {
            if (horizontal)
            {
                // Stretching affects only the axis across the direction, and paddings larger than
                // the element give 0 instead of a negative size.
                childSize.y = std::max(0.0f, ownSize.y - mPaddingTop - mPaddingBottom);
            }
            else
            {
                childSize.x = std::max(0.0f, ownSize.x - mPaddingLeft - mPaddingRight);
            }
        }
        rect->SetSizeDelta(childSize);
        // Offsets down from the top left corner are negative in y. In a column with top padding
        // 10, spacing 5 and heights 30 and 40, the children sit at y = -10 and -45.
        rect->SetAnchoredPosition(horizontal ? Vector2{cursor, -mPaddingTop}
                                             : Vector2{mPaddingLeft, -cursor});
        // Advances by the unstretched size, which equals the applied size on this axis.
        cursor += (horizontal ? size.x : size.y) + mSpacing;
    }
}

}  // namespace Quorvane::Engine
