#pragma once
// Lays out the flat tag card every frame: the name, price and description hang below the photo
// while one shows and move up to the top of the card when there is none; the card's height
// follows, so a tag without a photo leaves no empty space above its texts.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Quorvane::Engine {
class Image;
class RectLayout;
}  // namespace Quorvane::Engine

namespace Quorvane::Module {

class TagCardLayout : public Engine::Behaviour
{
public:
    Engine::Ref<Engine::RectLayout> mCard;
    Engine::Ref<Engine::RectLayout> mPhotoFrame;
    Engine::Ref<Engine::Image> mPhoto;
    Engine::Ref<Engine::RectLayout> mTitle;
    Engine::Ref<Engine::RectLayout> mPrice;
    // The description's clip and the description inside it, which fills it.
    Engine::Ref<Engine::RectLayout> mDescriptionClip;
    Engine::Ref<Engine::RectLayout> mDescription;

    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }
};

}  // namespace Quorvane::Module
