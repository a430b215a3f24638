#pragma once
// Arranges the active children of an element in a row, left to right, with padding and spacing.
// Its minimum width is what the row needs: the paddings, every active child's width (a text
// label's preferred width, otherwise its rectangle's width) and the spacing between them.

#include "engine/scene/Component.h"

namespace Quorvane::Engine {

class LayoutGroup : public Component
{
public:
    LayoutGroup();
    ~LayoutGroup() override;

    float GetPaddingLeft() const { return mPaddingLeft; }
    float GetPaddingRight() const { return mPaddingRight; }
    void SetPadding(float left, float right)
    {
        mPaddingLeft = left;
        mPaddingRight = right;
    }
    float GetSpacing() const { return mSpacing; }
    void SetSpacing(float spacing) { mSpacing = spacing; }

    float GetMinWidth() const;

private:
    float mPaddingLeft = 0.0f;
    float mPaddingRight = 0.0f;
    float mSpacing = 0.0f;
};

}  // namespace Quorvane::Engine
