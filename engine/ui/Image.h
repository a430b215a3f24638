#pragma once
// A picture on an interface element: its sprite (shared with whoever made it), tint colour and how
// it fills the element's RectLayout: whole (Simple, optionally keeping the sprite's aspect), in
// nine parts (Sliced: the sprite's border keeps its size, one layout unit per pixel at 100 pixels
// per unit, and only the middle stretches, as card and button frames with round corners need) or
// cut by a fill amount (Filled: a horizontal or vertical wipe from an edge, or a radial sweep about
// the centre, as gaze rings and progress bars use). With no sprite the tint fills the rectangle.

#include <memory>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class Sprite;

enum class ImageType
{
    Simple,
    Sliced,
    Filled,
};

enum class FillMethod
{
    Horizontal,  // origin 0: from the left, 1: from the right
    Vertical,    // origin 0: from the bottom, 1: from the top
    Radial360,   // origin 0: from the bottom, 1: right, 2: top, 3: left
};

class Image : public Behaviour
{
public:
    // It has no frame callbacks, so the frame loop passes it by.
    bool HasFrameCallbacks() const override { return false; }
    Image();
    ~Image() override;

    const std::shared_ptr<Sprite>& GetSprite() const { return mSprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { mSprite = std::move(sprite); }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    bool IsPointerTarget() const { return mPointerTarget; }
    void SetPointerTarget(bool target) { mPointerTarget = target; }

    ImageType GetType() const { return mType; }
    void SetType(ImageType type) { mType = type; }
    FillMethod GetFillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod method) { mFillMethod = method; }
    // Share of the picture shown by a Filled image, clamped to [0, 1].
    float GetFillAmount() const { return mFillAmount; }
    void SetFillAmount(float amount);
    int GetFillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(int origin) { mFillOrigin = origin < 0 ? 0 : (origin > 3 ? 3 : origin); }
    // Radial fills sweep clockwise (true) or counter-clockwise.
    bool IsFillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool clockwise) { mFillClockwise = clockwise; }
    // Simple images: the sprite keeps its aspect ratio, centred in the rectangle.
    bool IsPreservingAspect() const { return mPreserveAspect; }
    void SetPreservingAspect(bool preserve) { mPreserveAspect = preserve; }
    // Sliced images: whether the middle part is drawn (false leaves an empty frame).
    bool IsFillingCenter() const { return mFillCenter; }
    void SetFillingCenter(bool fill) { mFillCenter = fill; }

private:
    std::shared_ptr<Sprite> mSprite;
    Color mColor = Color::White();
    bool mPointerTarget = true;
    ImageType mType = ImageType::Simple;
    FillMethod mFillMethod = FillMethod::Radial360;
    float mFillAmount = 1.0f;
    int mFillOrigin = 0;
    bool mFillClockwise = true;
    bool mPreserveAspect = false;
    bool mFillCenter = true;
};

}  // namespace Quorvane::Engine
