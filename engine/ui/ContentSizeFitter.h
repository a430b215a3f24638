#pragma once
// Sizes its element to what its content needs, per axis: the preferred size of the linear layout
// on the same element, or else of its text label. Applied every frame before drawing, and on
// demand.

#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class ContentSizeFitter : public Behaviour
{
public:
    ContentSizeFitter();
    ~ContentSizeFitter() override;

    bool IsFittingWidth() const { return mFitWidth; }
    bool IsFittingHeight() const { return mFitHeight; }
    void SetFitting(bool width, bool height)
    {
        mFitWidth = width;
        mFitHeight = height;
    }
    void Fit();

protected:
    void LateUpdate() override { Fit(); }

private:
    bool mFitWidth = false;
    bool mFitHeight = false;
};

}  // namespace Quorvane::Engine
