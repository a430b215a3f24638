#include "module/scene/TagCardLayout.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

namespace Quorvane::Module {

namespace {

constexpr float kCardWidth = 640.0f;
constexpr float kTextWidth = 560.0f;
constexpr float kTop = 30.0f;
// Without a photo the name starts below the close button in the corner.
constexpr float kTopWithoutPhoto = 80.0f;
constexpr float kBottom = 30.0f;
constexpr float kTitleHeight = 44.0f;
constexpr float kPriceHeight = 36.0f;
constexpr float kDescriptionHeight = 190.0f;
// A tall photo takes from the description (whose text shrinks to fit) rather than grow the card
// past a landscape screen.
constexpr float kMinDescriptionHeight = 100.0f;
constexpr float kMaxCardHeight = 680.0f;

// Hangs the element from the card's top edge, centred, `top` below it.
void Hang(Engine::RectLayout* rect, float top, float height)
{
    if (rect == nullptr)
    {
        return;
    }
    rect->SetAnchorMin({0.5f, 1.0f});
    rect->SetAnchorMax({0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, -top});
    rect->SetSizeDelta({kTextWidth, height});
}

}  // namespace

void TagCardLayout::Arrange()
{
    const Engine::Image* photo = mPhoto.Get();
    const Engine::RectLayout* frame = mPhotoFrame.Get();
    const bool showsPhoto = photo != nullptr && photo->GetSprite() != nullptr && frame != nullptr;
    float cursor = showsPhoto ? kTop + frame->GetHeight() + 18.0f : kTopWithoutPhoto;
    Hang(mTitle.Get(), cursor, kTitleHeight);
    cursor += kTitleHeight + 10.0f;
    Hang(mPrice.Get(), cursor, kPriceHeight);
    cursor += kPriceHeight + 2.0f;
    const float description =
        std::clamp(kMaxCardHeight - kBottom - cursor, kMinDescriptionHeight, kDescriptionHeight);
    Hang(mDescriptionClip.Get(), cursor, description);
    if (Engine::RectLayout* text = mDescription.Get())
    {
        text->SetSizeDelta({kTextWidth, description});
    }
    if (Engine::RectLayout* card = mCard.Get())
    {
        card->SetSizeDelta({kCardWidth, cursor + description + kBottom});
    }
}

}  // namespace Quorvane::Module
